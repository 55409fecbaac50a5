// Printing the viewer's text: the exact bytes LPT1 receives, page breaks,
// cancel, pause, and printer failures with Resume and Abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game/kit/widgets.h"
#include "game/scores/tests/scores_fixture.h"
#include "game/scores/text_viewer.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/printer.h"
#include "platform/pc/test_hooks.h"

using namespace game;
using namespace scorestest;

namespace {

// Runs PrintTextLines on a virtual machine and compares the bytes the printer receives with
// strings built by the small helpers below. A test calls StartScreen for a clean printer and
// screen, schedules keys, clicks or callbacks on Front(), and then makes the print call, which
// plays the scheduled input out before it returns. The results are read afterwards from Printed(),
// the speaker log and Front().actions, which is empty once the scheduled input has been used up.
const std::string CrLf = "\r\n";
const std::string Eject = "\f\r\n";

// Fills the store directly instead of through ParseTextLines, so lines keep their full length and
// nothing checks the capacity: pass no more than the 200 lines the store holds.
LineStore Store(const std::vector<std::string>& lines) {
    LineStore s;
    s.Count = int16_t(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) s.Lines[i] = lines[i];
    return s;
}

std::string Blanks(int n) {
    return std::string(size_t(n), ' ');
}

// Both ends are included, so Lines(4, 4) is the single line L4.
std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += "L" + std::to_string(i) + CrLf;
    return s;
}

LineStore Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("L" + std::to_string(i));
    return Store(lines);
}

// The expected bytes fix these rules: the output opens with an empty line, ^L indents by 12 blanks
// and ^J by 15, and ^W text is held open until a second ^W joins it, with a hyphen at the joint
// dropped or else a blank added. Leading blanks of the second half go too, as in "^W  water".
TEST(Printing, MarkersLayTheLinesOut) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string bytes;
    };
    // Centring puts 40 minus half the length, rounded down, in front: abc gets 40 - 3 / 2 = 39
    // blanks, the 33 characters of the missing-file text get 40 - 16 = 24. Trimming comes first,
    // so "  ab  " counts as 2 characters.
    const Case cases[] = {
        {"centred, indented and plain",
         {"^Cabc", "^Lx", "y"},
         CrLf + Blanks(39) + "abc" + CrLf + Blanks(12) + "x" + CrLf + "y" + CrLf + Eject},
        {"a joined pair with a hyphen",
         {"^Whot-", "^W  water"},
         CrLf + Blanks(12) + "hotwater" + CrLf + Eject},
        {"a joined pair without one gets a blank",
         {"x", "^Whot", "^Wwater"},
         CrLf + "x" + CrLf + Blanks(12) + "hot water" + CrLf + Eject},
        {"centring trims blanks", {"^C  ab  "}, CrLf + Blanks(39) + "ab" + CrLf + Eject},
        {"15 blanks, and an unknown pair is dropped",
         {"^Jj", "^Qq", "^"},
         CrLf + Blanks(15) + "j" + CrLf + "q" + CrLf + CrLf + Eject},
        {"a marked line ends a pending pair",
         {"x", "^Wonly", "^Lnext"},
         CrLf + "x" + CrLf + Blanks(12) + "only " + CrLf + Blanks(12) + "next" + CrLf + Eject},
        {"a plain line leaves the pair pending",
         {"x", "^Wa-", "mid", "^Wb"},
         CrLf + "x" + CrLf + Blanks(12) + "a" + "mid" + CrLf + "b" + CrLf + Eject},
        {"the missing-file line",
         {"^C *** TEXT FILE X NOT AVAILABLE ***"},
         CrLf + Blanks(40 - 33 / 2) + "*** TEXT FILE X NOT AVAILABLE ***" + CrLf + Eject},
    };
    for (const Case& c : cases) {
        StartScreen(true, false);
        PrintTextLines(Store(c.lines), false);
        EXPECT_EQ(Printed(), c.bytes) << c.name;
    }
}

TEST(Printing, PagesBreakEvery57Lines) {
    // The opening empty line is not counted, so L1 to L57 fill the first page. The form feed line
    // takes one place on the second, which leaves 56 for L58 to L113.
    StartScreen(true, false);
    PrintTextLines(Numbered(120), false);
    // After 57 counted lines a form feed and a line end, which count as the
    // first line of the next page.
    EXPECT_EQ(Printed(),
              CrLf + Lines(1, 57) + Eject + Lines(58, 113) + Eject + Lines(114, 120) + Eject);
    // A joined pair counts once; a pair that is ended by a marked line twice.
    StartScreen(true, false);
    std::vector<std::string> lines;
    // 55 lines plus "a " and "b" make 57, so the break falls just before c.
    for (int i = 1; i <= 55; ++i) lines.push_back("L" + std::to_string(i));
    lines.insert(lines.end(), {"^Wa", "^Lb", "c"});
    PrintTextLines(Store(lines), false);
    EXPECT_EQ(Printed(), CrLf + Lines(1, 55) + Blanks(12) + "a " + CrLf + Blanks(12) + "b" + CrLf +
                             Eject + "c" + CrLf + Eject);
}

TEST(Printing, EscStopsAfterTheCurrentLineAndEjects) {
    StartScreen(true, false);
    // The key is already waiting when printing starts, yet L1 still goes out.
    Front().KeysAt(0, {"Esc"});
    PrintTextLines(Numbered(30), false);
    EXPECT_EQ(Printed(), CrLf + Lines(1, 1) + Eject);
    // With the mouse: the Cancel button.
    StartScreen(true, true);
    Front().ClickAt(0, 203, 109);
    PrintTextLines(Numbered(30), false);
    EXPECT_EQ(Printed(), CrLf + Lines(1, 1) + Eject);
}

TEST(Printing, PauseHoldsUntilResume) {
    StartScreen(true, false);
    std::string atPause;
    Front().KeysAt(0, {"p"});
    // A paused print waits for input, so this callback both samples the output and pushes the key
    // that lets the call go on.
    Front().At(3000, [&] {
        atPause = Printed();
        Shot("scores_printing_keys");
        pc::bios::PushKey(0x1352);  // R
    });
    PrintTextLines(Numbered(20), false);
    EXPECT_EQ(atPause, CrLf + Lines(1, 1));
    EXPECT_EQ(Printed(), CrLf + Lines(1, 20) + Eject);
    // With the mouse: Pause, then Resume.
    StartScreen(true, true);
    Front().ClickAt(0, 113, 109);
    Front().At(2000, [&] {
        atPause = Printed();
        Shot("scores_printing");
    });
    Front().ClickAt(2100, 158, 109);
    PrintTextLines(Numbered(20), false);
    EXPECT_EQ(atPause, CrLf + Lines(1, 1));
    EXPECT_EQ(Printed(), CrLf + Lines(1, 20) + Eject);
}

// A line is one write, and okWrites counts the opening empty line first. With 3, that line, L1 and
// L2 get out and L3 fails; after Resume a bare line end stands in its place and L4 follows.
TEST(Printing, FailuresResumeAfterTheFailedLineOrAbort) {
    struct Case {
        const char* name;
        int okWrites;  // writes that succeed before the one that fails
        std::vector<std::string> answers;
        std::string bytes;
    };
    const Case cases[] = {
        {"printer not ready: the first empty line fails, Resume",
         0,
         {"R"},
         CrLf + Lines(1, 4) + Eject},
        {"printer not ready, Abort", 0, {"A"}, ""},
        {"mid-text, Resume: the failed line is not printed again",
         3,
         {"r"},
         CrLf + Lines(1, 2) + CrLf + Lines(4, 4) + Eject},
        {"mid-text, Esc aborts without a form feed", 3, {"Esc"}, CrLf + Lines(1, 2)},
        {"mid-text, Enter aborts", 2, {"Enter"}, CrLf + Lines(1, 1)},
    };
    for (const Case& c : cases) {
        StartScreen(true, false);
        pc::printer::InjectFault(c.okWrites);
        Front().KeysAt(500, c.answers);
        PrintTextLines(Numbered(4), true);
        EXPECT_EQ(Printed(), c.bytes) << c.name;
        ASSERT_FALSE(pc::speaker::Log().empty()) << c.name;
        EXPECT_EQ(pc::speaker::Log().front().hz, 100u) << c.name;
        EXPECT_TRUE(Front().actions.empty()) << c.name;
    }
}

// A real host failure: the printer file lies on a full disk.
TEST(Printing, AFullDiskShowsAsAPrinterFailure) {
    StartScreen(true, false);
    // Set after StartScreen, which gives the printer its scratch file. On Linux a write to
    // /dev/full fails for lack of space, so Resume cannot succeed and a second answer is needed.
    setenv("ZINE_LPT1", "/dev/full", 1);
    Front().KeysAt(500, {"R"});
    Front().KeysAt(1000, {"A"});
    PrintTextLines(Numbered(3), true);
    // Both answers were needed: the first Resume met the full disk again.
    EXPECT_TRUE(Front().actions.empty());
    EXPECT_EQ(Printed(), "");
    size_t beeps = 0;
    for (const auto& e : pc::speaker::Log()) beeps += e.hz == 100;
    EXPECT_EQ(beeps, 2u);
}

// A printer whose reader stops reading takes what the pipe holds; two
// seconds later the error box comes and Abort ends the printing. Esc while
// it waits cancels at once, without the box.
TEST(Printing, AStalledPrinterIsUnableToPrint) {
    struct Case {
        const char* name;
        uint64_t at;
        const char* key;
        bool box;  // the error box came (it beeps)
    };
    // Esc at 1500 ms falls inside the two-second wait, A at 6000 ms well after it.
    const Case cases[] = {
        {"Abort in the error box", 6000, "A", true},
        {"Esc while the printer takes nothing", 1500, "Esc", false},
    };
    // With their line ends these are 200 * 502 = 100,400 bytes; a Linux pipe holds 65,536 by
    // default.
    std::vector<std::string> lines(200, std::string(500, 'x'));  // more than a pipe holds
    for (const Case& c : cases) {
        StartScreen(true, false);
        const std::string fifo = std::string(std::getenv("ZINE_LPT1")) + ".fifo";
        std::remove(fifo.c_str());
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        setenv("ZINE_LPT1", fifo.c_str(), 1);
        // Opened before printing so that the FIFO has a reader; O_NONBLOCK lets the open return
        // although there is no writer yet. Nothing is read until printing is over, which is what
        // stalls the printer.
        int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        Front().KeysAt(c.at, {c.key});
        PrintTextLines(Store(lines), true);
        EXPECT_TRUE(Front().actions.empty()) << c.name;
        EXPECT_EQ(!pc::speaker::Log().empty(), c.box) << c.name;
        EXPECT_LT(Front().now, c.at + 500) << c.name << ": ended soon after the key";
        char got[4096];
        EXPECT_GT(::read(reader, got, sizeof got), 0) << c.name << ": the pipe took a part";
        ::close(reader);
        pc::printer::Close();
        std::remove(fifo.c_str());
    }
}

TEST(Printing, ErrorBoxButtonsAndNoBeepWhenSoundIsOff) {
    struct Case {
        const char* name;
        int x, y;
        uint16_t buttons;
        std::string bytes;
    };
    const Case cases[] = {
        {"Resume", 137, 129, 1, CrLf + Lines(1, 4) + Eject},
        {"Abort", 183, 129, 1, ""},
        {"the right button aborts", 10, 10, 2, ""},
    };
    for (const Case& c : cases) {
        StartScreen(true, true);
        pc::printer::InjectFault(0);
        if (c.buttons == 1 && c.x == 137) Front().At(400, [] { Shot("scores_printer_error"); });
        Front().ClickAt(500, c.x, c.y, c.buttons);
        // Taken before the print call, so the comparison below shows that the screen is put back
        // after Resume and after an abort.
        auto before = Pixels();
        PrintTextLines(Numbered(4), false);
        EXPECT_EQ(Printed(), c.bytes) << c.name;
        EXPECT_TRUE(pc::speaker::Log().empty()) << c.name;
        EXPECT_EQ(Pixels(), before) << c.name;
    }
    StartScreen(false, false);
    pc::printer::InjectFault(0);
    Front().At(400, [] { Shot("scores_printer_error_cga_keys"); });
    Front().KeysAt(500, {"A"});
    PrintTextLines(Numbered(4), false);
}

TEST(Printing, FromTheViewerWithF5AndPAndBackAtTheSamePage) {
    StartScreen(true, false);
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "L" + std::to_string(i) + "\r\n";
    WriteAll(HelpPath, text);
    std::vector<uint8_t> before, after;
    Front().KeysAt(100, {"PgDn"});
    Front().At(1000, [&] {
        before = Pixels();
        // Both keys go in together: the viewer takes F5 and starts printing, which finds Esc
        // waiting and stops after L1.
        pc::bios::PushKey(0x3F00);  // F5
        pc::bios::PushKey(0x011B);  // Esc, read by the printing
    });
    Front().At(3000, [&] {
        after = Pixels();
        pc::bios::PushKey(0x1970);  // p
    });
    Front().KeysAt(5000, {"Esc"});
    ShowHelpText();
    EXPECT_EQ(after, before);
    // The cancelled print gives L1 and a form feed; the one started by p begins again at L1, not
    // at the page on view.
    EXPECT_EQ(Printed(), CrLf + Lines(1, 1) + Eject + CrLf + Lines(1, 40) + Eject);
}

}  // namespace
