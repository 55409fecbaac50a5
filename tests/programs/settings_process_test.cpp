// Every kind of program refuses a bad setting the same way, before it does
// anything else: one line on standard error and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pc/settings.h"

namespace {

struct Outcome {
    int code = -1;
    std::string out, err, shot;
};

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The scratch folder of a run of the program.
std::filesystem::path Scratch(const std::string& program) {
    return std::filesystem::path(testing::TempDir()) /
           ("settings-" + program + "-" + std::to_string(getpid()));
}

// Runs a built program with every setting unset but the ones given, no
// input, and a time limit in case it does not stop. Without a script it
// runs in its scratch folder; with one it runs headless in the programs'
// folder (where the help texts are), and the shot.txt the script writes in
// the scratch folder is read back.
Outcome Start(const std::string& program, const std::string& settings, const std::string& args,
              const std::string& script = "") {
    const std::filesystem::path dir = Scratch(program);
    std::filesystem::create_directories(dir);
    std::string command = "cd " + dir.string();
    std::string extra;
    if (!script.empty()) {
        std::ofstream(dir / "keys.zs") << script << "\n";
        command = std::string("cd ") + ZINE_BIN_DIR;
        extra = " ZINE_FRONTEND=headless ZINE_SCRIPT=" + (dir / "keys.zs").string();
    }
    command += " && timeout 20 env";
    for (const pc::settings::Setting& s : pc::settings::Table())
        command += std::string(" -u ") + s.name;
    command += extra + " " + settings + " " + ZINE_BIN_DIR + "/" + program + " " + args + " >" +
               (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    int status = std::system(command.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Contents(dir / "out");
    r.err = Contents(dir / "err");
    r.shot = Contents(dir / "shot.txt");
    std::filesystem::remove_all(dir);
    return r;
}

TEST(SettingsRefusal, EveryKindOfProgramStopsWithOneLineAndStatusTwo) {
    struct Case {
        const char* program;
        const char* settings;
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"pyrocat", "ZINE_ADAPTER=hercules", "",
         "pyrocat: ZINE_ADAPTER must be mda, cga, mcga, ega or vga, not \"hercules\""},
        {"pyrocat", "ZINE_SHOT_ZOOM=12", "",
         "pyrocat: ZINE_SHOT_ZOOM must be a whole number from 1 to 8, not \"12\""},
        {"whirlhlp", "ZINE_DOS_FAULT=bogus:1", "",
         "whirlhlp: ZINE_DOS_FAULT must be OP:ERROR or OP:ERROR:GOOD, OP one of open, read, "
         "write, seek, position, size, close, ERROR from 1 to 65535, GOOD from 0, not \"bogus:1\""},
        {"lenshelp", "ZINE_ADAPTER=cga ZINE_ROWS=43", "",
         "lenshelp: ZINE_ROWS must be 25, 43 or 50 (43 and 50 with ZINE_ADAPTER ega or vga), "
         "not \"43\""},
        {"lens", "ZINE_TIME=25:00:00", "/VER",
         "lens: ZINE_TIME must be HH:MM:SS, not \"25:00:00\""},
        {"lens", "ZINE_FRONTEND=pixels", "/VER",
         "lens: ZINE_FRONTEND must be window, terminal or headless, not \"pixels\""},
        {"whirl", "ZINE_SCREEN=640", "/s",
         "whirl: ZINE_SCREEN must be WxH, each from 64 to 8192, not \"640\""},
        {"whirl", "ZINE_TIMER_MS=0", "/s",
         "whirl: ZINE_TIMER_MS must be a whole number from 1 to 1000, not \"0\""},
        {"zineshell", "ZINE_WINDOWED=yes", "lens",
         "zineshell: ZINE_WINDOWED must be 0 or 1, not \"yes\""},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.program) + " with " + c.settings;
        Outcome r = Start(c.program, c.settings, c.args);
        EXPECT_EQ(r.code, 2) << label;
        EXPECT_EQ(r.err, std::string(c.line) + "\n") << label;
        EXPECT_EQ(r.out, "") << label;
    }
}

// Every front end named to every program: one it cannot use is refused as a
// bad setting is, in the same words for all; one it can use gets past the
// settings. Run with no display and no controlling terminal.
TEST(SettingsRefusal, EveryFrontEndForEveryProgram) {
    struct Case {
        const char* program;
        const char* args;
        const char* frontEnd;
        int code;          // -1: any
        const char* line;  // the whole of standard error; null: any but a refusal
    };
    const Case cases[] = {
        {"pyrocat", "/?", "window", 1, ""},
        {"pyrocat", "/?", "sdl", 1, ""},
        {"pyrocat", "/?", "headless", 1, ""},
        {"pyrocat", "/?", "terminal", 2,
         "pyrocat: ZINE_FRONTEND must be window or headless, not \"terminal\""},
        {"whirlhlp", "", "window", 2,
         "whirlhlp: ZINE_FRONTEND must be terminal or headless, not \"window\""},
        {"whirlhlp", "", "sdl", 2,
         "whirlhlp: ZINE_FRONTEND must be terminal or headless, not \"sdl\""},
        {"whirlhlp", "", "terminal", 2,
         "whirlhlp: no terminal to show the screen in; start it in a terminal"},
        {"whirlhlp", "", "headless", 125,
         "whirlhlp: the automation script ran out before the program ended"},
        {"lenshelp", "", "window", 2,
         "lenshelp: ZINE_FRONTEND must be terminal or headless, not \"window\""},
        {"lenshelp", "", "", 2,
         "lenshelp: no terminal to show the screen in; start it in a terminal"},
        {"lens", "/VER", "window", 2,
         "lens: ZINE_FRONTEND must be terminal or headless, not \"window\""},
        {"lens", "/VER", "terminal", 0, ""},
        {"lens", "/VER", "headless", 0, ""},
        {"whirl", "/s", "terminal", 2,
         "whirl: ZINE_FRONTEND must be window or headless, not \"terminal\""},
        {"whirl", "/s", "window", 2, nullptr},  // and no display to open it on
        {"whirl", "/s", "sdl", 2, nullptr},
        {"whirl", "/s", "headless", 2,
         "whirl: ZINE_FRONTEND=headless wants an automation script in ZINE_SCRIPT"},
        {"whirl", "/s", "", 2,
         "whirl: no display to show the window on; set DISPLAY to the X display"},
        // zineshell has no screen of its own: the program it starts judges.
        {"zineshell", "lens /VER", "window", 2,
         "lens: ZINE_FRONTEND must be terminal or headless, not \"window\""},
        {"zineshell", "lens /VER", "headless", 0, ""},
        {"zineshell", "lens /VER", "pixels", 2,
         "zineshell: ZINE_FRONTEND must be window, terminal or headless, not \"pixels\""},
    };
    for (const Case& c : cases) {
        const std::string label = std::string("ZINE_FRONTEND=") + c.frontEnd + " " + c.program;
        Outcome r = Start(
            c.program,
            std::string("-u DISPLAY -u WAYLAND_DISPLAY ZINE_FRONTEND=") + c.frontEnd + " setsid -w",
            c.args);
        if (c.code >= 0) {
            EXPECT_EQ(r.code, c.code) << label << ": " << r.err;
        }
        if (c.line) {
            EXPECT_EQ(r.err, *c.line ? std::string(c.line) + "\n" : "") << label;
        } else {
            EXPECT_EQ(r.err.find("ZINE_FRONTEND must be"), std::string::npos)
                << label << ": " << r.err;
        }
    }
}

TEST(SettingsRefusal, GoodValuesReachTheProgram) {
    Outcome lens = Start("lens", "ZINE_TIME=08:30:00 ZINE_SHOT_ZOOM=2 ZINE_ADAPTER=EGA", "/VER");
    EXPECT_EQ(lens.code, 0);
    EXPECT_EQ(lens.err, "");
    EXPECT_EQ(lens.out.rfind("Ram Lens Version", 0), 0u) << lens.out;
    // The staged DOS fault fails the help text's first read, which ends in
    // the error report; without it the text is shown.
    const std::string keys = "wait 500\nshot " + (Scratch("whirlhlp") / "shot.txt").string() +
                             "\nkey Esc\nwait 200\nkey Esc";
    Outcome plain = Start("whirlhlp", "", "", keys);
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_NE(plain.shot.find("A NOTE BEFORE YOU START"), std::string::npos) << plain.shot;
    Outcome faulted = Start("whirlhlp", "ZINE_DOS_FAULT=read:154", "", keys);
    EXPECT_NE(faulted.shot.find("encountered error # 154"), std::string::npos) << faulted.shot;
}

}  // namespace
