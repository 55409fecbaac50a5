// The main program: switches, the menu shell's settings, /VER, /?, the two
// help passes, the product launch and the run-time error report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "helpfront/build_constants.h"
#include "helpfront/direct_video.h"
#include "helpfront/error_report.h"
#include "helpfront/help_main.h"
#include "helpfront/screen_kit.h"
#include "helpfront/tests/test_support.h"
#include "platform/pc/dos.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/machine.h"
#include "platform/pc/printer.h"
#include "platform/pc/screen.h"
#include "platform/pc/test_hooks.h"
#include "shell/shell_link.h"
#include "tests/support/support.h"

namespace {

using namespace helpfront;
using helptest::At;
using helptest::Ch;
using helptest::Row;
using helptest::TempDir;

// Takes a span of a row by its first and last screen columns, both counted from 1 and both
// included. Columns 30 to 49 become substr(29, 20).
std::string Cells(int row, int first, int last) {
    return Row(row).substr(size_t(first - 1), size_t(last - first + 1));
}

// Pins down that switches match whole words in either case and need the slash: "-M", "M" and
// "/MONO" do nothing. /C, /E and /V each undo an earlier /M, while /VER is a switch of its own,
// not a longer /V.
TEST(Switches, ParsedInOrderLaterWins) {
    struct Case {
        std::vector<std::string> args;
        bool mono, silent, noMouse, fromShell, version, usage;
    };
    const Case cases[] = {
        {{}, false, false, false, false, false, false},
        {{"/M"}, true, false, false, false, false, false},
        {{"/m"}, true, false, false, false, false, false},
        {{"-M"}, false, false, false, false, false, false},
        {{"M"}, false, false, false, false, false, false},
        {{"/M", "/C"}, false, false, false, false, false, false},
        {{"/C", "/M"}, true, false, false, false, false, false},
        {{"/M", "/e"}, false, false, false, false, false, false},
        {{"/M", "/V"}, false, false, false, false, false, false},
        {{"/s", "/nomouse", "/tovu"}, false, true, true, true, false, false},
        {{"/VER", "/?"}, false, false, false, false, true, true},
        {{"/ver"}, false, false, false, false, true, false},
        {{"/M" + std::string(100, ' ')}, false, false, false, false, false, false},
        {{"/MONO", "/SS", "/X"}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        std::string name;
        for (auto& a : c.args) name += a + " ";
        // ParseSwitches works on the shared Settings, so each case starts from a fresh record;
        // otherwise /M from one case would show up in the next.
        Settings = HelpSettingsRecord{};
        ParseSwitches(c.args);
        EXPECT_EQ(Settings.MonoMode, c.mono) << name;
        EXPECT_EQ(Settings.SilentMode, c.silent) << name;
        EXPECT_EQ(Settings.NoMouse, c.noMouse) << name;
        EXPECT_EQ(Settings.FromShell, c.fromShell) << name;
        EXPECT_EQ(Settings.ShowVersion, c.version) << name;
        EXPECT_EQ(Settings.ShowUsage, c.usage) << name;
    }
}

// A menu shell in memory: the signature and the record behind INT 60h.
void InstallShell(uint8_t display, uint8_t flags) {
    // The record starts at offset 0x10, which puts the display mode at 0x12 and the flags at 0x16.
    const pc::FarPtr sig{0x9000, 0x0000}, rec{0x9000, 0x0010};
    pc::PokeBytes(sig, "MoonByte", 8);
    pc::PokeB(rec.seg, uint16_t(rec.off + 2), display);
    pc::PokeB(rec.seg, uint16_t(rec.off + 6), flags);
    // Function 2 answers with the address of the signature and the others with that of the record,
    // both in ES:BX. The pointers are captured by value because the handler is called long after
    // this function has returned.
    pc::InstallVector(0x60, [sig, rec](pc::Regs& r) {
        pc::FarPtr p = r.ah() == 2 ? sig : rec;
        r.es = p.seg;
        r.bx = p.off;
    });
}

// Fixes how the shell's display mode and flags combine with the switches. The shell's values count
// only with /TOVU, and then its sound and mouse flags replace /S and /NOMOUSE even when they are
// off. The builds differ in mode 4, which forces colour in one and leaves /M standing in the
// other, and in the argument handed to the product.
TEST(ShellSettings, DisplayModesByBuild) {
    struct Case {
        const char* name;
        const HelpBuild* build;
        std::vector<std::string> args;
        bool shell;
        uint8_t display, flags;
        bool mono, silent, noMouse;
        const char* argument;
    };
    const HelpBuild* W = &kWhirlBuild;
    const HelpBuild* L = &kLensBuild;
    const Case cases[] = {
        {"whirl mode 1", W, {"/TOVU"}, true, 1, 0, true, false, false, "/C"},
        {"whirl mode 2", W, {"/TOVU", "/M"}, true, 2, 0, false, false, false, "/C"},
        {"whirl mode 3", W, {"/TOVU"}, true, 3, 0, false, false, false, "/E"},
        {"whirl mode 4 beats /M", W, {"/M", "/TOVU"}, true, 4, 0, false, false, false, "/E"},
        {"whirl mode unset", W, {"/M", "/TOVU"}, true, 0, 0, true, false, false, "/C"},
        {"whirl sound and mouse off", W, {"/TOVU"}, true, 2, 0x06, false, true, true, "/C"},
        {"shell replaces /S and /NOMOUSE",
         W,
         {"/S", "/NOMOUSE", "/TOVU"},
         true,
         2,
         0,
         false,
         false,
         false,
         "/C"},
        {"no shell: switches stand",
         W,
         {"/S", "/M", "/TOVU"},
         false,
         0,
         0,
         true,
         true,
         false,
         "/C"},
        {"shell but no /TOVU", W, {"/M"}, true, 3, 0x02, true, false, false, "/C"},
        {"lens mode 1", L, {"/TOVU"}, true, 1, 0, true, false, false, "/ENDPAUSE"},
        {"lens mode 3", L, {"/M", "/TOVU"}, true, 3, 0, false, false, false, "/ENDPAUSE"},
        {"lens mode 4 keeps /M", L, {"/M", "/TOVU"}, true, 4, 0, true, false, false, "/ENDPAUSE"},
        {"lens mode 4 keeps colour", L, {"/TOVU"}, true, 4, 0, false, false, false, "/ENDPAUSE"},
    };
    for (const Case& c : cases) {
        helptest::Boot(*c.build);
        if (c.shell) InstallShell(c.display, c.flags);
        // The switches come first, as /TOVU decides whether the shell is consulted and the shell's
        // values then override what was parsed.
        ParseSwitches(c.args);
        ApplyShellSettings();
        EXPECT_EQ(Settings.MonoMode, c.mono) << c.name;
        EXPECT_EQ(Settings.SilentMode, c.silent) << c.name;
        EXPECT_EQ(Settings.NoMouse, c.noMouse) << c.name;
        EXPECT_STREQ(ProductArgument(Settings.ProductMode), c.argument) << c.name;
        if (c.shell && Settings.FromShell) {
            // Address 0x16 is the flags byte that InstallShell poked, so this checks that
            // attaching wrote back into the shell's own record. The case without /TOVU skips it
            // because it never attaches.
            EXPECT_TRUE(pc::PeekB(0x9000, 0x16) & 0x10) << c.name << ": the attach is marked";
        }
    }
}

// Gives each test a booted machine and sends printer output to a file in its own folder, so
// nothing is printed into the folder the tests run from.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        helptest::Boot();
        setenv("ZINE_LPT1", (dir.path / "lpt1.prn").c_str(), 1);
    }
    void TearDown() override {
        // The printer is closed while the temporary folder still exists; dir is a member and goes
        // only after TearDown.
        pc::printer::Close();
        unsetenv("ZINE_LPT1");
    }
    // Runs the program with the arguments and a script; the script must
    // let it finish.
    int Run(const HelpBuild& b, const std::vector<std::string>& args,
            const std::string& script = "") {
        SelectBuild(b);
        helptest::Drive(script);
        return HelpMain(args);
    }
    TempDir dir;
};

// The second case also passes /?, and the expected output shows that the version wins over the
// usage panel. The text goes to standard output and the screen must stay blank, so /VER can be
// piped.
TEST_F(Program, VersionOnStandardOutputOnly) {
    struct Case {
        const HelpBuild* build;
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {&kWhirlBuild, {"/VER"}, "\nWhirligram Help version 1.00  (Rev 1)\n"},
        {&kLensBuild, {"/ver", "/?"}, "\nRamLens Help version 1.00  (Rev 2)\n"},
    };
    for (const Case& c : cases) {
        // A boot for each case, since the checks on the screen, the cursor shape and the exit
        // handler would otherwise see what the previous run left.
        helptest::Boot(*c.build);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Run(*c.build, c.args), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        for (int r = 1; r <= 25; ++r)
            EXPECT_EQ(Row(r), std::string(80, ' ')) << "untouched row " << r;
        EXPECT_EQ(At(1, 1), 0x07);
        EXPECT_EQ(ReadCursorShape(), 0x0607) << "cursor shape restored";
        EXPECT_EQ(ExitProc, nullptr) << "the previous exit handler is back";
    }
}

// Checks the usage panel cell by cell. Attribute 0x74 is red on grey, 4 + 112, used for the
// product line and the switch names; 0x70 is black on grey, used for the rest.
TEST_F(Program, UsagePanel) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(kLensBuild, {"/?"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "")
        << "the panel is on the screen, not standard output";
    EXPECT_EQ(Cells(5, 30, 49), "RamLens version 1.00");
    EXPECT_EQ(At(5, 30), 0x74);
    EXPECT_EQ(Cells(7, 34, 45), "Help Program");
    EXPECT_EQ(At(7, 34), 0x70);
    EXPECT_EQ(Cells(10, 20, 36), "Command switches:");
    const char* lines[] = {"/M runs in monochrome mode", "/C, /E, or /V runs in color mode",
                           "/S sets silent mode (Sound Off)", "/VER shows version number",
                           "/? displays this information"};
    // Lines start at column 24, so one of n characters ends at 23 + n; the 28 characters of the
    // last one fill columns 24 to 51 of row 16.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Cells(12 + k, 24, 23 + int(std::string(lines[k]).size())), lines[k]);
    struct Span {
        int row, first, last;
    };
    // Each highlight is tested at its first cell, its last cell and the cell after it, which
    // catches one that is too long as well as one that is too short. In row 13 "/C, /E, or /V"
    // starts at column 24, which puts "/E" at 28 and "/V" at 35.
    for (Span s : {Span{12, 24, 25}, Span{13, 28, 29}, Span{13, 35, 36}, Span{15, 24, 27},
                   Span{16, 24, 25}}) {
        EXPECT_EQ(At(s.row, s.first), 0x74) << s.row << "," << s.first;
        EXPECT_EQ(At(s.row, s.last), 0x74) << s.row << "," << s.last;
        EXPECT_EQ(At(s.row, s.last + 1), 0x70) << s.row << "," << s.last + 1;
    }
    EXPECT_EQ(At(13, 26), 0x70) << "the comma between the names";
    // Opposite corners of the panel, both on the solid block edges that DrawPanel puts down its
    // left and right sides.
    EXPECT_EQ(Ch(3, 15), 0xDB);
    EXPECT_EQ(Ch(21, 64), 0xDB);
    EXPECT_EQ(At(1, 1), 0x0F) << "the whole screen in white on black";
    EXPECT_EQ(pc::screen().cursorRow, 22) << "cursor at row 23";
    EXPECT_EQ(pc::screen().cursorCol, 0);
    EXPECT_EQ(ReadCursorShape(), 0x0607);
}

// Samples single cells from each area of the backdrop and frame rather than comparing a full
// screen. The product name is set flush right: 10 letters ending in column 79 start at 70, and 7
// letters start at 73.
TEST_F(Program, BackdropAndFrame) {
    struct Case {
        const HelpBuild* build;
        int nameCol;
        const char* name;
    };
    for (Case c : {Case{&kWhirlBuild, 70, "Whirligram"}, Case{&kLensBuild, 73, "RamLens"}}) {
        helptest::Boot(*c.build);
        DetectDisplay();
        SetColorRoles();
        DrawBackdrop();
        DrawHelpFrame();
        EXPECT_EQ(Cells(1, 2, 10), "Zinewerks");
        EXPECT_EQ(At(1, 2), 0x0E);
        EXPECT_EQ(Cells(1, c.nameCol, 79), c.name) << c.name << " ends in column 79";
        EXPECT_EQ(At(1, c.nameCol), 0x0C);
        struct Cell {
            int row, col;
            uint8_t ch, attr;
        };
        // Each entry gives row, column, character and attribute. Neighbouring cells such as
        // columns 10 and 11 of row 2 are both listed, so a frame shifted by one column fails.
        const Cell cells[] = {
            {2, 1, ' ', 0x17},    {15, 80, ' ', 0x17}, {16, 1, 0xDC, 0x09},  {20, 5, 0xDC, 0x09},
            {22, 80, 0xDC, 0x09}, {24, 1, 0xDC, 0x09}, {17, 1, ' ', 0x17},   {23, 1, ' ', 0x17},
            {25, 1, ' ', 0x07},   {2, 11, 0xDC, 0x10}, {2, 79, 0xDC, 0x10},  {3, 12, 0xDF, 0x7F},
            {23, 78, 0xDC, 0x78}, {3, 11, 0xDE, 0x0F}, {23, 11, 0xDE, 0x0F}, {3, 79, 0xDD, 0x08},
            {12, 40, ' ', 0x78},  {2, 10, ' ', 0x17},  {2, 80, ' ', 0x17},
        };
        for (const Cell& k : cells) {
            EXPECT_EQ(Ch(k.row, k.col), k.ch) << c.name << " " << k.row << "," << k.col;
            EXPECT_EQ(At(k.row, k.col), k.attr) << c.name << " " << k.row << "," << k.col;
        }
    }
    // Monochrome: the blues and reds become black, the light colours white.
    helptest::Boot();
    DetectDisplay();
    // Set after DetectDisplay and before SetColorRoles, which reads it. The same cells then change
    // from 0x17 to 0x07, from 0x09 to 0x0F and from 0x0C to 0x0F.
    Settings.MonoMode = true;
    SetColorRoles();
    DrawBackdrop();
    EXPECT_EQ(At(2, 1), 0x07);
    EXPECT_EQ(At(16, 1), 0x0F);
    EXPECT_EQ(At(1, 70), 0x0F);
}

// Starts without /M, so monochrome colours can only come from the adapter. It reads the result
// from a screen shot taken mid-run, because the program clears the screen when it ends.
TEST_F(Program, MonochromeAdapterAndSilentSwitch) {
    helptest::Boot(kWhirlBuild, {text::Adapter::Mda, 25, -1});
    std::string shot = (dir.path / "mono.txt").string();
    dir.Write("whirlhlp.tll", "^Inote\r\n");
    // One Esc for each of the two help passes. Viewer and message box both accept Esc, so the
    // script works although just one text was written.
    EXPECT_EQ(Run(kWhirlBuild, {"/S"},
                  "wait 10\nshot " + shot + "\nkey Esc\nwait 10\nkey Esc\nwait 10\n"),
              0);
    EXPECT_EQ(Screen.AdapterKind, AdapterMono);
    EXPECT_TRUE(Settings.MonoMode) << "a monochrome adapter starts in monochrome colours";
    const std::string screen = tests::ReadAll(shot);
    EXPECT_NE(screen.find("Zinewerks"), std::string::npos) << "drawn in segment B000h";
    // The bar names what F2 would switch to, so silence shows "Sound". Its two padding blanks and
    // the two before F5 make the four in this string.
    EXPECT_NE(screen.find("F2 Sound    F5"), std::string::npos) << "/S: the key bar offers Sound";
    EXPECT_EQ(pc::PeekB(0xB000, 0), ' ') << "cleared at the end";
    // The first text row held the highlighted note line in monochrome.
    helptest::Boot(kWhirlBuild, {text::Adapter::Mda, 25, -1});
    // The script ends with the viewer still open, and the exception leaves the page on the screen
    // where its attributes can be read. A normal end would have cleared it.
    EXPECT_THROW(Run(kWhirlBuild, {}, "wait 10\n"), helptest::ScriptDone);
    // 0x7F is the highlighted white, 15, on the grey background, 112, which monochrome keeps.
    EXPECT_EQ(At(4, 14), 0x7F);
}

// A missing text is not fatal: each of the two passes shows its box, Space closes it, and the
// program still ends with code 0. The picture is taken while the first box is up.
TEST_F(Program, MissingHelpTextsShowTwoMessageBoxes) {
    std::string shot = (dir.path / "box.txt").string();
    EXPECT_EQ(Run(kWhirlBuild, {},
                  "wait 10\nshot " + shot + "\nkey Space\nwait 10\nkey Space\nwait 10\n"),
              0);
    const std::string screen = tests::ReadAll(shot);
    EXPECT_NE(screen.find("Unable to read help text."), std::string::npos);
    EXPECT_NE(screen.find("Zinewerks"), std::string::npos) << "over the backdrop";
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(Row(r), std::string(80, ' ')) << "cleared at the end, row " << r;
    EXPECT_EQ(At(12, 40), 0x07);
    EXPECT_EQ(ReadCursorShape(), 0x0607);
}

// An executable stand-in for the product that notes how it was started.
void WriteProduct(TempDir& dir, const std::string& name) {
    std::string path = dir.Write(name, "#!/bin/sh\necho \"$(basename \"$0\") $*\" > ran.txt\n");
    // Without the execute bits a start would fail for that reason, and a test expecting no launch
    // would pass for the wrong cause.
    chmod(path.c_str(), 0755);
}

std::string Ran(TempDir& dir) {
    std::ifstream in(dir.path / "ran.txt");
    std::string s;
    std::getline(in, s);
    return s;
}

// Whatever the current folder holds under the product's name never runs:
// the product is looked for beside the program only, and one that cannot be
// started is noted for main to report.
TEST_F(Program, TheProductIsNeverTakenFromTheCurrentFolder) {
    for (const HelpBuild* build : {&kLensBuild, &kWhirlBuild}) {
        helptest::Boot(*build);
        TempDir d;
        d.Write(build->NoteFile, "note\r\n");
        d.Write(build->MainFile, "main\r\n");
        // Decoys under both products' names, with and without .exe, so that no spelling the launch
        // might try goes uncovered.
        for (const char* p : {"lens", "lens.exe", "whirl", "whirl.exe"}) WriteProduct(d, p);
        EXPECT_EQ(Run(*build, {"/TOVU"}, "key Esc\nwait 10\nkey Esc\nwait 10\n"), 0)
            << build->ProgramName;
        EXPECT_EQ(Ran(d), "") << build->ProgramName;
        // The message names the program's own folder, which shows where the search took place. It
        // relies on no product lying beside the test program.
        EXPECT_EQ(LaunchFailure, "cannot start " + pc::dos::ProgramDir() + "/" +
                                     build->ProductProgram + ": No such file or directory")
            << build->ProgramName;
    }
}

// A start never waits on the printer, and leaves no printer file behind:
// /VER of each program returns at once with LPT1 a pipe that nobody reads,
// or the default lpt1.prn of the current folder.
TEST(PrinterAtStart, NeverWaitsAndMakesNoFile) {
    tests::ScratchFolder here("lpt");
    // Opening a pipe for writing blocks until someone reads it, so a program that opened the
    // printer at start would hang here.
    tests::MakeFifo(here.path / "pipe");
    const std::string bin = std::getenv("ZINE_BIN");
    for (const char* program : {"whirlhlp", "lenshelp"}) {
        for (const char* lpt1 : {"pipe", ""}) {
            // The timeout turns such a hang into a nonzero exit code, so the test fails instead of
            // stalling.
            tests::RunResult r =
                tests::RunCommand("cd '" + here.path.string() + "' && ZINE_LPT1='" + lpt1 +
                                  "' timeout 20 '" + bin + "/" + program + "' /VER");
            EXPECT_EQ(r.code, 0) << program << " with LPT1 '" << lpt1 << "': " << r.err;
            EXPECT_NE(r.out.find("version 1.00"), std::string::npos) << program;
            // The pipe made above must be the only name left; an lpt1.prn created at start would
            // appear beside it.
            EXPECT_EQ(tests::FolderNames(here.path), std::vector<std::string>{"pipe"}) << program;
        }
    }
}

// The built programs, each copied into a folder of its own with stand-ins
// for the product beside it, run from a folder that holds decoys.
TEST(ProductLaunch, FromTheProgramsOwnFolderAndOneLineWhenItCannotStart) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> beside;  // product stand-ins beside the program
        const char* ran;
        const char* err;  // BIN stands for the program's folder
    };
    // Without a shell the product gets its build's default argument, /ENDPAUSE or /C. When both
    // spellings lie beside the program, the one with .exe is taken, and that is also the name
    // reported when neither exists.
    const Case cases[] = {
        {"lenshelp runs lens", "lenshelp", {"lens"}, "lens /ENDPAUSE", ""},
        {"lens.exe is preferred", "lenshelp", {"lens", "lens.exe"}, "lens.exe /ENDPAUSE", ""},
        {"whirlhlp runs whirl /C", "whirlhlp", {"whirl"}, "whirl /C", ""},
        {"nothing to start",
         "lenshelp",
         {},
         "",
         "lenshelp: cannot start BIN/lens.exe: No such file or directory\n"},
    };
    // ZINE_BIN must be set to the folder of the built programs before this test runs.
    const fs::path built = std::getenv("ZINE_BIN");
    for (const Case& c : cases) {
        tests::ScratchFolder home("launch");
        // The program and its products live in one folder and the run starts from another, so the
        // two places where a product might be looked for can be told apart.
        const fs::path bin = home.path / "bin", here = home.path / "here";
        fs::create_directories(bin);
        fs::create_directories(here);
        fs::copy_file(built / c.program, bin / c.program);
        for (const std::string& p : c.beside) {
            std::ofstream(bin / p) << "#!/bin/sh\necho \"$(basename \"$0\") $*\" > ran.txt\n";
            fs::permissions(bin / p, fs::perms(0755));
        }
        for (const char* p : {"lens", "lens.exe", "whirl", "whirl.exe"}) {
            // A decoy writes the word "decoy", so starting one shows up as a wrong ran.txt rather
            // than passing unnoticed.
            std::ofstream(here / p) << "#!/bin/sh\necho decoy > ran.txt\n";
            fs::permissions(here / p, fs::perms(0755));
        }
        // No help texts are provided, so these keys answer the message boxes and let the program
        // get as far as the launch.
        std::ofstream(home.path / "keys") << "key Esc\nwait 10\nkey Esc\nwait 10\nkey Esc\n";
        tests::RunResult r = tests::RunCommand(
            "cd '" + here.string() + "' && ZINE_FRONTEND=headless ZINE_SCRIPT='" +
            (home.path / "keys").string() + "' '" + (bin / c.program).string() + "' /TOVU");
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
        std::string ran = tests::ReadAll(here / "ran.txt");
        // echo ends its line with a newline, which the expected strings leave out.
        if (!ran.empty() && ran.back() == '\n') ran.pop_back();
        EXPECT_EQ(ran, c.ran) << c.name;
        std::string err = c.err;
        // The folder's name is known only at run time, so the three letters BIN are replaced in
        // the expected text. Cases that expect no error contain no BIN and stay empty, which also
        // checks that a good launch prints nothing.
        if (size_t at = err.find("BIN"); at != std::string::npos) err.replace(at, 3, bin.string());
        EXPECT_EQ(r.err, err) << c.name;
    }
}

// Makes a file operation fail with a chosen number and checks the report and the exit code, 255
// for a run-time error. The last case has no text because that build carries on after a read error
// and ends with 0.
TEST_F(Program, RunTimeErrorReport) {
    struct Case {
        const char* name;
        const HelpBuild* build;
        pc::dos::FileOp op;
        uint16_t error;
        int exitCode;
        const char* text;
    };
    const Case cases[] = {
        {"whirlhlp read error", &kWhirlBuild, pc::dos::FileOp::Read, 154, 255,
         "Disk error: may be bad disk or problem with disk drive."},
        {"whirlhlp file size error", &kWhirlBuild, pc::dos::FileOp::Size, 6, 255,
         "Unexpected error of unknown nature has occurred."},
        {"lenshelp file size error", &kLensBuild, pc::dos::FileOp::Size, 100, 255,
         "File has bad format."},
        {"lenshelp ignores read errors", &kLensBuild, pc::dos::FileOp::Read, 154, 0, nullptr},
    };
    for (const Case& c : cases) {
        helptest::Boot(*c.build);
        TempDir d;
        d.Write(c.build->NoteFile, "note\r\n");
        d.Write(c.build->MainFile, "main\r\n");
        pc::dos::InjectHandleFault(c.op, c.error);
        // One script serves both outcomes. After an error, x answers "Press any key"; in the run
        // that carries on, x only makes the viewer beep and the two Esc keys close the two help
        // texts.
        int code =
            Run(*c.build, {}, "wait 10\nkey x\nwait 10\nkey Esc\nwait 10\nkey Esc\nwait 10\n");
        EXPECT_EQ(code, c.exitCode) << c.name;
        if (!c.text) continue;
        EXPECT_EQ(Row(1), std::string(80, ' ')) << c.name;
        EXPECT_EQ(Row(3).substr(0, std::string(c.text).size()), c.text) << c.name;
        EXPECT_EQ(At(3, 1), 0x0F) << c.name;
        std::string product = c.build->ProductName;
        // The message itself is on row 3 and these eight lines follow on rows 5 to 12, so entry k
        // belongs to row 5 + k and the blank entry at index 3 to row 8.
        const std::string expected[] = {
            "If you write or call us to report this error, please tell us that you",
            "encountered error # " + std::to_string(c.error) + " in " + product +
                " Install Program,",
            "version 1.00.",
            "",
            "It would help to tell something about what you were doing when the error",
            "occurred, and what system configuration you have.",
            "",
            "Press any key to continue...",
        };
        for (int k = 0; k < 8; ++k) {
            // Screen rows come back padded to 80 columns; the blanks are trimmed so that rows
            // compare with the plain strings.
            std::string row = Row(5 + k);
            while (!row.empty() && row.back() == ' ') row.pop_back();
            EXPECT_EQ(row, expected[k]) << c.name << ", row " << 5 + k;
        }
        EXPECT_EQ(ReadCursorShape(), 0x0607) << c.name << ": cursor restored";
    }
}

// Several numbers share a text, such as 100 with 106 and 202 with 203. The last three have no text
// of their own and check the fallback: 151 and 153 sit right beside known numbers, so a lookup by
// too wide a range would fail here.
TEST(ErrorTexts, ByNumber) {
    struct Case {
        int number;
        const char* text;
    };
    const Case cases[] = {
        {2, "File is missing."},
        {3, "Attempt was made to access nonexistent or illegally-named file path."},
        {4, "Too many files open at once; try upping FILES= line in CONFIG.SYS."},
        {100, "File has bad format."},
        {106, "File has bad format."},
        {101, "Insufficient disk space for output file."},
        {150, "Attempt to write to write-protected disk.  Remove the protect tab."},
        {152, "Disk error: may be bad disk or problem with disk drive."},
        {158, "Disk error: may be bad disk or problem with disk drive."},
        {159, "Printer out of paper."},
        {202, "Insufficient memory is available."},
        {203, "Insufficient memory is available."},
        {151, "Unexpected error of unknown nature has occurred."},
        {153, "Unexpected error of unknown nature has occurred."},
        {5, "Unexpected error of unknown nature has occurred."},
    };
    for (const Case& c : cases) EXPECT_STREQ(ErrorText(c.number), c.text) << c.number;
}

}  // namespace
