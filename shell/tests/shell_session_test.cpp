// zineshell as a user meets it: where it finds the programs, its menu's
// keys and messages, and its session record when it is ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/dos.h"
#include "platform/pc/shell_record.h"
#include "tests/support/support.h"

namespace {

std::string Bin(const char* name) {
    return std::string(std::getenv("ZINE_BIN")) + "/" + name;
}
std::string Probe() {
    return std::string(std::getenv("ZINE_BIN")) + "/../tests/shell_probe";
}
std::string Read(const std::string& path) {
    std::string s;
    pc::dos::ReadFile(path, s);
    return s;
}

namespace fs = std::filesystem;

// The programs are found beside zineshell, then in the package's own
// folders (installed, the game lies in games/, which PATH may not name),
// then on PATH, never through an empty or relative entry of it.
TEST(ShellSession, ProgramsAreFoundInThePackagesFoldersNotTheCurrentOne) {
    if (!std::getenv("ZINE_BIN")) GTEST_SKIP() << "ZINE_BIN not set";
    unsetenv(pc::shellrec::kEnvName);
    tests::ScratchFolder root("shell-find");
    const fs::path prefix = root.path / "usr", here = root.path / "here";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share/zinewerks");  // the installed layout
    fs::create_directories(here);
    fs::copy_file(Bin("zineshell"), prefix / "bin/zineshell");
    fs::copy_file(Probe(), prefix / "games/pyrocat");
    fs::copy_file(Probe(), here / "whirlhlp");  // planted in the current folder
    const std::string out = (root.path / "out.txt").string();
    struct Case {
        const char* name;
        const char* program;
        const char* path;  // PATH for zineshell
        int code;
        bool ran;  // the probe wrote its line
    };
    const Case cases[] = {
        {"the game in the package's games folder", "pyrocat", "/usr/bin:/bin", 0, true},
        {"an empty PATH entry is no current folder", "whirlhlp", ":/usr/bin:/bin", 127, false},
        {"nor is a relative one", "whirlhlp", ".:/usr/bin:/bin", 127, false},
    };
    for (const Case& c : cases) {
        std::remove(out.c_str());
        tests::RunResult r = tests::RunCommand(
            "cd '" + here.string() + "' && env HOME='" + root.path.string() + "' PATH='" + c.path +
            "' '" + (prefix / "bin/zineshell").string() + "' " + c.program + " '" + out + "'");
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
        EXPECT_EQ(fs::exists(out), c.ran) << c.name;
    }
}

// The menu takes single keys, no Enter needed, and says what was wrong
// with a key that is no choice and a display mode that does not exist.
TEST(ShellSession, TheMenuTakesSingleKeysAndSaysWhatWasWrong) {
    if (!std::getenv("ZINE_BIN")) GTEST_SKIP() << "ZINE_BIN not set";
    unsetenv(pc::shellrec::kEnvName);
    tests::ScratchFolder root("shell-menu");
    const std::string record = (root.path / "menu.rec").string();
    tests::RunResult r = tests::RunCommand("printf 'd7xd2sq' | '" + Bin("zineshell") +
                                           "' --record '" + record + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("No display mode \"7\": press 0, 1, 2, 3 or 4."), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("No choice \"x\": press 1 to 3, d, s, m or q."), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("display CGA, sound off, mouse on"), std::string::npos) << r.out;
    const std::string bytes = Read(record);
    ASSERT_EQ(bytes.size(), pc::shellrec::kFileBytes);
    EXPECT_EQ(uint8_t(bytes[8 + 2]), 2);

    // On the command line too, with status 2.
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--display 99 /bin/true", "zineshell: no display mode \"99\" (0 to 15)\n"},
        {"--display CGA /bin/true", "zineshell: no display mode \"CGA\" (0 to 15)\n"},
        {"--colour /bin/true", "zineshell: no option --colour\n"},
    };
    for (const Case& c : cases) {
        tests::RunResult bad = tests::RunCommand("'" + Bin("zineshell") + "' " + c.args);
        EXPECT_EQ(bad.code, 2) << c.args;
        EXPECT_EQ(bad.err, c.says) << c.args;
    }
}

// A session's own record in the temporary folder goes when the session is
// ended by a signal, with its program running or at the menu.
TEST(ShellSession, ASignalRemovesTheSessionsRecord) {
    if (!std::getenv("ZINE_BIN")) GTEST_SKIP() << "ZINE_BIN not set";
    unsetenv(pc::shellrec::kEnvName);
    struct Case {
        const char* name;
        int sig;
        bool menu;  // at the menu (its input a pipe that stays open), else running a program
    };
    const Case cases[] = {
        {"SIGTERM while a program runs", SIGTERM, false},
        {"SIGHUP while a program runs", SIGHUP, false},
        {"SIGINT at the menu", SIGINT, true},
    };
    for (const Case& c : cases) {
        tests::ScratchFolder tmp("shell-signal");
        setenv("TMPDIR", tmp.path.c_str(), 1);
        int input[2];
        ASSERT_EQ(::pipe(input), 0);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, input[0], 0);
        posix_spawn_file_actions_addclose(&files, input[1]);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        std::string shell = Bin("zineshell"), sh = "/bin/sh", dashC = "-c", sleep = "sleep 3";
        std::vector<char*> argv = {shell.data()};
        if (!c.menu) argv.insert(argv.end(), {sh.data(), dashC.data(), sleep.data()});
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, shell.c_str(), &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        ::close(input[0]);
        unsetenv("TMPDIR");
        bool made = false;
        for (int i = 0; i < 500 && !made; ++i) {
            made = !tests::FolderNames(tmp.path).empty();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(made) << c.name << ": no session record";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(pid, c.sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(input[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.name;
        EXPECT_EQ(tests::FolderNames(tmp.path), std::vector<std::string>{}) << c.name;
    }
}

}  // namespace
