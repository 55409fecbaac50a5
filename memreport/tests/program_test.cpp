// The lens program as a user runs it: switches, redirection, bad images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "memreport/tests/lens_run.h"
#include "tests/support/support.h"

using namespace memreport_test;

namespace {

using Result = tests::RunResult;

// A scratch folder of this test process (CTest runs tests side by side).
std::string Scratch() {
    // Made on the first call and kept until the process ends, so the tests of one process share
    // the folder and must use different file names.
    static const tests::ScratchFolder folder("lens");
    return folder.path.string();
}

// Runs `env... lens args` through the shell with its output captured.
Result Lens(const std::string& env, const std::string& args) {
    const char* bin = std::getenv("ZINE_BIN");
    // The two variables are removed first, so a setting in the caller's shell cannot change a
    // test, and env may then set them again. The shell splits env and args at blanks, so each may
    // hold several words. A non-empty ZINE_BIN takes the place of the built-in folder.
    return tests::RunCommand("env -u ZINE_FRONTEND -u LENS_IMAGE " + env + " " +
                             std::string(bin && *bin ? bin : LENS_BIN_DIR) + "/lens " + args +
                             " </dev/null");
}

}  // namespace

TEST(Program, VersionUsageAndRedirectedReport) {
    Result ver = Lens("", "/VER");
    EXPECT_EQ(ver.code, 0);
    // The expected line is 30 characters long with its newline; what follows it is not checked.
    EXPECT_EQ(ver.out.substr(0, 30), "Ram Lens Version 1.00 [Rev 6]\n");
    Result usage = Lens("", "/?");
    EXPECT_EQ(usage.code, 0);
    EXPECT_NE(usage.out.find("Command Switches:"), std::string::npos);
    // A report redirected to a file never pauses, whatever the switches say.
    Result report = Lens("", "/ENDPAUSE");
    EXPECT_EQ(report.code, 0);
    EXPECT_EQ(report.out.find("Press a key"), std::string::npos);
    EXPECT_NE(report.out.find("FREE EXTENDED (XMS) MEMORY"), std::string::npos);
    EXPECT_EQ(report.err, "");
}

TEST(Program, HeadlessConsolePausesAndLowerCaseSwitchesWork) {
    std::string script = Scratch() + "/keys.zs";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(script) << "key Enter Enter Enter Enter\n";
    // Output is captured here as well, but ZINE_CONSOLE=1 makes the headless front end report a
    // console, so the pauses come.
    Result paged = Lens("ZINE_FRONTEND=headless ZINE_CONSOLE=1 ZINE_SCRIPT=" + script, "");
    EXPECT_EQ(paged.code, 0);
    EXPECT_NE(paged.out.find("\n\nPress a key to continue\n"), std::string::npos);
    // No script is given, so no Enter is at hand for a pause; the run must finish without one.
    Result quiet = Lens("ZINE_FRONTEND=headless ZINE_CONSOLE=1", "/nopause");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out.find("Press a key"), std::string::npos);
}

TEST(Program, BadImagesGiveOneLineAndFail) {
    std::string dir = Scratch();
    // The length 14 is passed because the header holds zero bytes: without it the string would end
    // at the first of them, after 9 characters.
    std::ofstream(dir + "/truncated.img", std::ios::binary)
        << std::string("LENSIMG\x1a\x01\x00\x00\x00ME", 14);
    std::ofstream(dir + "/text.img", std::ios::binary) << "hello\n";
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", dir + "/none.img"},
        {"truncated", dir + "/truncated.img"},
        {"not an image", dir + "/text.img"},
        {"a folder", dir},
    };
    for (const Case& c : cases) {
        Result r = Lens("LENS_IMAGE=" + c.path, "");
        EXPECT_NE(r.code, 0) << c.name;
        // Nothing of the report may come out before the image has been accepted.
        EXPECT_EQ(r.out, "") << c.name;
        // rfind with position 0 can match only at the start, so this checks the prefix of the
        // message.
        EXPECT_EQ(r.err.rfind("lens: ", 0), 0u) << c.name << ": " << r.err;
        // Exactly one newline means one line of message, with no second complaint after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    }
}

TEST(Program, RecordedImagesLoadFromLensImage) {
    Result r =
        Lens("LENS_IMAGE=" + SourcePath("memreport/tests/fixtures/dosbox-plain.img"), "/NOPAUSE");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find(" DOS VERSION: 5.00 "), std::string::npos);
}

// A standard output that takes no more ends with run-time error 101: a full
// disk says so, a pipe whose reader left (head -1) does not.
TEST(Program, AFailingStandardOutputEndsWithARunTimeError) {
    const char* bin = std::getenv("ZINE_BIN");
    const std::string lens = "env -u ZINE_FRONTEND -u LENS_IMAGE " +
                             std::string(bin && *bin ? bin : LENS_BIN_DIR) + "/lens";
    struct Case {
        const char* name;
        std::string command;  // says the status of lens on standard error
        std::string err;
    };
    const Case cases[] = {
        {"a full disk", "{ " + lens + " >/dev/full; echo status $? >&2; }",
         "lens: Runtime error 101: cannot write the report\nstatus 101\n"},
        {"a reader that takes one line", "{ " + lens + "; echo status $? >&2; } | head -1",
         "status 101\n"},
        {"a reader that takes all", "{ " + lens + "; echo status $? >&2; } | cat", "status 0\n"},
    };
    for (const Case& c : cases) {
        Result r = tests::RunCommand(c.command);
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}
