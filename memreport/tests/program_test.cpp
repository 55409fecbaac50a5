// The lens program as a user runs it: switches, redirection, bad images.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "memreport/tests/lens_run.h"

using namespace memreport_test;

namespace {

struct Result {
    std::string out, err;
    int code = -1;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scratch folder of this test alone (CTest runs tests side by side).
std::string Scratch() {
    std::string dir = testing::TempDir() + "lens-" +
                      testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                      std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs `env... lens args` through the shell with output in files.
Result Lens(const std::string& env, const std::string& args) {
    const char* bin = std::getenv("ZINE_BIN");
    std::string dir = Scratch();
    std::string out = dir + "/lens.out", err = dir + "/lens.err";
    std::string cmd = "env -u ZINE_FRONTEND -u LENS_IMAGE " + env + " " +
                      std::string(bin && *bin ? bin : LENS_BIN_DIR) + "/lens " + args + " >" + out +
                      " 2>" + err + " </dev/null";
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

}  // namespace

TEST(Program, VersionUsageAndRedirectedReport) {
    Result ver = Lens("", "/VER");
    EXPECT_EQ(ver.code, 0);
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
    std::ofstream(script) << "key Enter Enter Enter Enter\n";
    Result paged = Lens("ZINE_FRONTEND=headless ZINE_CONSOLE=1 ZINE_SCRIPT=" + script, "");
    EXPECT_EQ(paged.code, 0);
    EXPECT_NE(paged.out.find("\n\nPress a key to continue\n"), std::string::npos);
    Result quiet = Lens("ZINE_FRONTEND=headless ZINE_CONSOLE=1", "/nopause");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out.find("Press a key"), std::string::npos);
}

TEST(Program, BadImagesGiveOneLineAndFail) {
    std::string dir = Scratch();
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
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err.rfind("lens: ", 0), 0u) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    }
}

TEST(Program, RecordedImagesLoadFromLensImage) {
    Result r =
        Lens("LENS_IMAGE=" + SourcePath("memreport/tests/fixtures/dosbox-plain.img"), "/NOPAUSE");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find(" DOS VERSION: 5.00 "), std::string::npos);
}

TEST(Program, AFailingStandardOutputEndsWithARunTimeError) {
    const char* bin = std::getenv("ZINE_BIN");
    std::string err = Scratch() + "/err";
    std::string cmd = "env -u ZINE_FRONTEND -u LENS_IMAGE " +
                      std::string(bin && *bin ? bin : LENS_BIN_DIR) + "/lens >/dev/full 2>" + err;
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 101);
    EXPECT_NE(Slurp(err).find("Runtime error 101"), std::string::npos);
}
