// Whole runs of pyrocat in the headless machine: a lost game whose score
// makes the table, a name typed, the table shown and written at exit; and a
// score file with a bad number, which ends the run with 106.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/pc/exec.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    tests::ScratchFolder scratch{"scores-run"};
    fs::path dir = scratch.path;
};

using tests::ReadAll;

void WriteAll(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// Copies the program and its texts into a folder of their own and runs it
// there with a script; returns its exit status.
int RunPyrocat(const Folder& f, const std::string& script) {
    const fs::path bin = std::getenv("ZINE_BIN");
    for (const char* name : {"pyrocat", "PYROCAT.HLP", "PYROCAT.WAR"})
        fs::copy_file(bin / name, f.dir / name, fs::copy_options::overwrite_existing);
    WriteAll(f.dir / "script.txt", script);
    setenv("ZINE_FRONTEND", "headless", 1);
    setenv("ZINE_SCRIPT", (f.dir / "script.txt").c_str(), 1);
    setenv("ZINE_TIME", "08:00:00", 1);
    setenv("ZINE_LPT1", (f.dir / "lpt1.prn").c_str(), 1);
    int code = -1;
    EXPECT_TRUE(pc::dos::Exec((f.dir / "pyrocat").string(), {}, &code));
    return code;
}

std::string Table(int32_t tenth, const std::string& tenthName) {
    std::string s;
    const char* names = "ABCDEFGHI";
    for (int k = 0; k < 9; ++k) s += std::to_string(100 - 10 * k) + "\r\n" + names[k] + "\r\n";
    return s + std::to_string(tenth) + "\r\n" + tenthName + "\r\n";
}

TEST(ScoresScenario, ALostGameEntersItsNameAndTheFileHoldsIt) {
    Folder f;
    // The tenth entry is below zero, so a game lost with no points beats it.
    WriteAll(f.dir / "PYROCAT.HGH", Table(-1, "J"));
    std::string script = "wait 500\nkey Space\nwait 500\nkey F4\nwait 1000\nkey Enter\nwait 500\n";
    // Drop pieces until the chimney is blocked; the spare drops that reach
    // the name entry only move its cursor over blanks.
    for (int i = 0; i < 45; ++i) script += "key Space\nwait 700\n";
    script += "key Home\ntype Tester\nwait 300\nshot " + (f.dir / "name.png").string() +
              "\nkey Enter\nwait 500\n";
    script += "shot " + (f.dir / "top.png").string() + "\nkey C\nwait 500\nkey N\nwait 3000\n";
    EXPECT_EQ(RunPyrocat(f, script), 1);
    EXPECT_EQ(ReadAll(f.dir / "PYROCAT.HGH"), Table(0, "Tester         "));
    EXPECT_TRUE(fs::exists(f.dir / "name.png"));
    EXPECT_TRUE(fs::exists(f.dir / "top.png"));
}

TEST(ScoresScenario, ABadNumberInTheScoreFileEndsTheRunWith106) {
    Folder f;
    WriteAll(f.dir / "PYROCAT.HGH", "12O\r\nZero or O?\r\n");
    EXPECT_EQ(RunPyrocat(f, "wait 100\n"), 106);
    EXPECT_EQ(ReadAll(f.dir / "PYROCAT.HGH"), "12O\r\nZero or O?\r\n");
}

// Each of the game's files made into something that is no file, or never
// ends, and the printer a pipe nobody reads: the game starts at once, shows
// both texts and ends as usual. What cannot be read is an unreadable file
// (the default table, the text's not-available line).
TEST(ScoresScenario, FilesThatAreNoFilesOrNeverEndHoldNothingUp) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFOs nobody writes", [](const fs::path& p) { tests::MakeFifo(p); }},
        {"links to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"folders", [](const fs::path& p) { fs::create_directory(p); }},
        {"4 GiB: a table, or zeros",
         [](const fs::path& p) {
             tests::MakeSparseFile(p, p.extension() == ".HGH" ? Table(5, "Deep") : "",
                                   uint64_t(4) << 30);
         }},
    };
    for (const Case& c : cases) {
        Folder f;
        const std::string script =
            "wait 300\nkey Enter\nwait 300\nkey F1\nwait 500\nshot help.png\nkey F5\nwait 500\nkey "
            "A\nwait "
            "500\nkey Esc\nwait 500\nkey F9\nwait 500\nkey Esc\nwait 500\nkey Esc\nwait "
            "300\nkey y\nwait 2000\n";
        // The program's own texts are copied first, then spoiled.
        const fs::path bin = std::getenv("ZINE_BIN");
        for (const char* name : {"PYROCAT.HLP", "PYROCAT.WAR", "PYROCAT.HGH"}) {
            fs::remove(f.dir / name);
            c.make(f.dir / name);
        }
        // RunPyrocat copies the texts over; run the copy by hand instead.
        fs::copy_file(bin / "pyrocat", f.dir / "pyrocat");
        WriteAll(f.dir / "script.txt", script);
        tests::MakeFifo(f.dir / "printer");
        tests::RunResult r =
            tests::RunCommand("cd '" + f.dir.string() +
                              "' && timeout 60 env ZINE_FRONTEND=headless ZINE_SCRIPT=script.txt "
                              "ZINE_LPT1=printer ./pyrocat");
        EXPECT_EQ(r.code, 1) << c.name << ": the usual end; " << r.err;
        EXPECT_TRUE(fs::exists(f.dir / "help.png")) << c.name << ": the viewer was reached";
    }
}

}  // namespace
