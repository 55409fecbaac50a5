// The profile functions against the semantics programs rely on.
#include "platform/win/profile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/pc/test_hooks.h"
#include "platform/win/windows.h"
#include "tests/support/support.h"

namespace {

// Each test gets a fresh scratch folder as its Windows directory. The bare name test.ini given to
// the profile functions and the file that Write and Read handle are therefore the same one.
class Profile : public ::testing::Test {
  protected:
    // Set again before each test, because some tests point the variable elsewhere and it outlives
    // the fixture.
    void SetUp() override { setenv("ZINE_WINDIR", dir_.c_str(), 1); }
    // Binary mode keeps CR LF and lone LF as given. The temporary stream closes at the end of the
    // statement, so the text is in the file before a profile function opens it.
    void Write(const std::string& text) {
        std::ofstream(dir_ / "test.ini", std::ios::binary) << text;
    }
    std::string Read() { return tests::ReadAll(dir_ / "test.ini"); }
    // Must stay above dir_, which is initialised from it: members are built in the order they are
    // declared.
    tests::ScratchFolder scratch_{"profile"};
    std::filesystem::path dir_ = scratch_.path;
};

TEST_F(Profile, ReadsWithTheSystemsRules) {
    struct Case {
        const char* name;
        const char* file;  // null: no file at all
        const char* section;
        const char* key;
        int deflt;
        // Unsigned like the function's result, so a negative value is wanted as its 32-bit
        // pattern: -1 is 0xFFFFFFFF, and -2147483649 stops at the lowest int, 0x80000000.
        UINT want;
    };
    // The default is 9 in every row, so 9 means that no value was found and 0 means that a value
    // was found but does not start with a number: "K=abc" gives 0, while "K=" gives 9.
    const Case cases[] = {
        {"plain", "[S]\r\nK=3\r\n", "S", "K", 9, 3},
        {"missing file", nullptr, "S", "K", 9, 9},
        {"missing section", "[T]\r\nK=3\r\n", "S", "K", 9, 9},
        {"missing key", "[S]\r\nL=3\r\n", "S", "K", 9, 9},
        {"case of section and key", "[sCREENsAVER]\r\nkey=4\r\n", "ScreenSaver", "KEY", 9, 4},
        {"blanks round names and value", "  [ S ]  \r\n  K  =  5  \r\n", "S", "K", 9, 5},
        {"LF only", "[S]\nK=6\n", "S", "K", 9, 6},
        {"no line end at the end", "[S]\r\nK=7", "S", "K", 9, 7},
        {"leading digits count", "[S]\r\nK=12abc\r\n", "S", "K", 9, 12},
        {"not a number", "[S]\r\nK=abc\r\n", "S", "K", 9, 0},
        {"empty value gives the default", "[S]\r\nK=\r\n", "S", "K", 9, 9},
        {"first of two", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", 9, 1},
        {"comment line", "[S]\r\n;K=1\r\nK=2\r\n", "S", "K", 9, 2},
        {"key of another section", "[T]\r\nK=1\r\n[S]\r\nL=2\r\n", "S", "K", 9, 9},
        {"negative", "[S]\r\nK=-1\r\n", "S", "K", 9, 0xFFFFFFFFu},
        {"hexadecimal", "[S]\r\nK=0x1F\r\n", "S", "K", 9, 31},
        {"the largest number", "[S]\r\nK=4294967295\r\n", "S", "K", 9, 0xFFFFFFFFu},
        // Beyond 32 bits the number stops at the largest one; it never wraps
        // round into a small valid value (4294967298 would be 2).
        {"beyond 32 bits", "[S]\r\nK=4294967298\r\n", "S", "K", 9, 0xFFFFFFFFu},
        {"far beyond", "[S]\r\nK=99999999999999999999\r\n", "S", "K", 9, 0xFFFFFFFFu},
        {"hexadecimal beyond", "[S]\r\nK=0x100000002\r\n", "S", "K", 9, 0xFFFFFFFFu},
        {"negative beyond", "[S]\r\nK=-2147483649\r\n", "S", "K", 9, 0x80000000u},
        // Only the first 29 characters of the value are read, as the
        // system's own buffer holds.
        {"digits past 29 characters", "[S]\r\nK=00000000000000000000000000000000005\r\n", "S", "K",
         9, 0},
    };
    for (const Case& c : cases) {
        // Without this the row with no file would read the file of the row before it.
        std::filesystem::remove(dir_ / "test.ini");
        if (c.file) Write(c.file);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.deflt, "test.ini"), c.want) << c.name;
    }
}

TEST_F(Profile, StringsKeepInnerBlanksAndLoseQuotes) {
    Write("[S]\r\nA =  two words  \r\nB=\"quoted \"\r\nU=\"abc\r\nV='x\"\r\n");
    char buf[32];
    // The result counts the characters without the terminator: "two words" is 9 once the outer
    // blanks are gone.
    EXPECT_EQ(GetPrivateProfileString("S", "A", "x", buf, sizeof buf, "test.ini"), 9u);
    EXPECT_STREQ(buf, "two words");
    GetPrivateProfileString("S", "B", "x", buf, sizeof buf, "test.ini");
    // The blank before the closing quote belongs to the value and stays, while the pair of quotes
    // goes.
    EXPECT_STREQ(buf, "quoted ");
    // Quotes that do not match stay.
    GetPrivateProfileString("S", "U", "x", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "\"abc");
    GetPrivateProfileString("S", "V", "x", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "'x\"");
    // The section exists but has no C, so the default is copied out.
    GetPrivateProfileString("S", "C", "dflt", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "dflt");
    // A buffer of 4 takes three characters and the terminator. The result is what was copied, 3,
    // and not the full length of 9.
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", buf, 4, "test.ini"), 3u);
    EXPECT_STREQ(buf, "two");
}

// Each row gives the whole file before and after one write, so a change to a line the write should
// leave alone fails the row too.
TEST_F(Profile, WritesInPlace) {
    struct Case {
        const char* name;
        const char* before;  // null: no file
        const char* section;
        // Null deletes the whole section.
        const char* key;
        // Null with a key given deletes that key's line.
        const char* value;
        const char* after;
    };
    // Placement shows in the blank lines. A key is appended after the last line of its section,
    // before the blank line that parts it from the next. A new section gets a blank line before it
    // when the file already has text, but none in a new file.
    const Case cases[] = {
        {"new file", nullptr, "S", "K", "1", "[S]\r\nK=1\r\n"},
        {"replace keeps the key's spelling and the other lines",
         "; top\r\n[s]\r\nkEy = 0\r\nL=2\r\n", "S", "KEY", "5", "; top\r\n[s]\r\nkEy=5\r\nL=2\r\n"},
        {"append a key at the end of its section", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", "S", "C",
         "3", "[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n"},
        {"new section at the end", "[T]\r\nB=2\r\n", "S", "K", "1",
         "[T]\r\nB=2\r\n\r\n[S]\r\nK=1\r\n"},
        {"LF file comes back CR LF", "[S]\nA=1\n", "S", "A", "2", "[S]\r\nA=2\r\n"},
        {"delete a key", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", nullptr, "[S]\r\nB=2\r\n"},
        {"delete a section", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "S", nullptr, nullptr,
         "[T]\r\nB=2\r\n"},
        {"section name in any case", "[SCREENSAVER]\r\nA=1\r\n", "screensaver", "B", "2",
         "[SCREENSAVER]\r\nA=1\r\nB=2\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "test.ini");
        if (c.before) Write(c.before);
        // Deleting reports success in the same way as setting a value.
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini")) << c.name;
        EXPECT_EQ(Read(), c.after) << c.name;
    }
}

// Every way a write can fail leaves the file as it was, and says so with
// FALSE and the system's error number.
TEST_F(Profile, AWriteEndsWithTheOldFileOrTheNewOneWhole) {
    namespace fs = std::filesystem;
    using pc::hostfile::ReplaceStep;
    const std::string old = "[ScreenSaver]\r\nPassword=x\r\n\r\n[S]\r\nPWProtected=1\r\n";
    struct Place {
        std::unique_ptr<tests::SmallFileSystem> disk;
        fs::path file;  // the file that must hold the old or the new text
    };
    // The Windows directory on a small file system of its own, or false.
    auto onOwnDisk = [](Place& p) {
        p.disk = std::make_unique<tests::SmallFileSystem>(16);
        if (!p.disk->mounted) return false;
        setenv("ZINE_WINDIR", p.disk->path.c_str(), 1);
        p.file = p.disk->path / "test.ini";
        return true;
    };
    struct Case {
        const char* name;
        std::function<void(Place&)> arrange;  // before the old file is written
        std::function<void(Place&)> spoil;    // after it
        DWORD error;                          // ERROR_SUCCESS: written
    };
    const Case cases[] = {
        {"the close fails", nullptr,
         [](Place&) { pc::hostfile::InjectReplaceFault(ReplaceStep::Close, EIO); },
         ERROR_WRITE_FAULT},
        {"a full disk", [&](Place& p) { onOwnDisk(p); },
         [](Place& p) {
             if (p.disk->mounted)
                 p.disk->Fill();
             else
                 pc::hostfile::InjectReplaceFault(ReplaceStep::Write, ENOSPC);
         },
         ERROR_DISK_FULL},
        {"a read-only folder", [&](Place& p) { onOwnDisk(p); },
         [](Place& p) {
             if (!p.disk->MakeReadOnly())
                 pc::hostfile::InjectReplaceFault(ReplaceStep::Create, EROFS);
         },
         ERROR_WRITE_PROTECT},
        {"a folder named like the file", nullptr,
         [](Place& p) {
             fs::remove(p.file);
             fs::create_directory(p.file);
         },
         ERROR_ACCESS_DENIED},
        {"a file too large to be read whole", nullptr,
         [&](Place& p) { tests::MakeSparseFile(p.file, old, uint64_t(2) << 20); },
         ERROR_FILE_TOO_LARGE},
        {"the old fixed temporary name and the next one planted as links", nullptr,
         [](Place& p) {
             pc::hostfile::CountTemporaryNames();
             std::ofstream(p.file.string() + ".victim") << "keep";
             fs::create_symlink(p.file.string() + ".victim", p.file.string() + ".new");
             fs::create_symlink(p.file.string() + ".victim",
                                pc::hostfile::TemporaryName(p.file.string(), 0));
         },
         ERROR_SUCCESS},
        {"a read-only file behind a link", nullptr,
         [](Place& p) {
             fs::create_directory(p.file.parent_path() / "dotfiles");
             const fs::path real = p.file.parent_path() / "dotfiles" / "test.ini";
             fs::rename(p.file, real);
             fs::permissions(real, fs::perms(0444));
             fs::create_symlink("dotfiles/test.ini", p.file);
             p.file = real;
         },
         ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        setenv("ZINE_WINDIR", dir_.c_str(), 1);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Place place;
        place.file = dir_ / "test.ini";
        if (c.arrange) c.arrange(place);
        std::ofstream(place.file, std::ios::binary) << old;
        if (c.spoil) c.spoil(place);
        const std::string before =
            fs::is_regular_file(place.file) ? tests::ReadAll(place.file) : "";
        const auto names = tests::FolderNames(place.file.parent_path());
        SetLastError(ERROR_SUCCESS);
        const BOOL written = WritePrivateProfileString("S", "PWProtected", "0", "test.ini");
        pc::hostfile::ClearReplaceFaults();
        EXPECT_EQ(written, c.error == ERROR_SUCCESS) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        if (c.error == ERROR_SUCCESS) {
            EXPECT_EQ(tests::ReadAll(place.file),
                      "[ScreenSaver]\r\nPassword=x\r\n\r\n[S]\r\nPWProtected=0\r\n")
                << c.name;
        } else if (fs::is_regular_file(place.file)) {
            EXPECT_EQ(tests::ReadAll(place.file), before) << c.name;
        }
        EXPECT_EQ(tests::FolderNames(place.file.parent_path()), names) << c.name;
        if (fs::exists(place.file.string() + ".victim")) {
            EXPECT_EQ(tests::ReadAll(place.file.string() + ".victim"), "keep") << c.name;
        }
        if (c.name == std::string("a read-only file behind a link")) {
            EXPECT_TRUE(fs::is_symlink(dir_ / "test.ini")) << c.name << ": the link stays";
            EXPECT_EQ(fs::status(place.file).permissions(), fs::perms(0444)) << c.name;
        }
    }
}

// Two programs writing the file at once: every write succeeds and the file
// is always whole (the last complete write wins).
TEST_F(Profile, TwoWritersNeverClash) {
    Write("[S]\r\nA=0\r\nB=0\r\n");
    pid_t writers[2];
    for (int k = 0; k < 2; ++k) {
        // Real processes share no memory, so the two writers can meet in the file system alone.
        writers[k] = fork();
        ASSERT_GE(writers[k], 0);
        if (writers[k] == 0) {
            for (int i = 1; i <= 100; ++i)
                if (!WritePrivateProfileString("S", k ? "B" : "A", std::to_string(i).c_str(),
                                               "test.ini"))
                    _exit(1);
            // The child must not return into the test runner, where it would go on with the tests
            // as a second runner. _exit also skips the exit handlers and static destructors it
            // inherited.
            _exit(0);
        }
    }
    for (pid_t w : writers) {
        // If waitpid fails, -1 stays here and does not read as a normal exit with code 0.
        int status = -1;
        waitpid(w, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    // Each write kept the other key's line; one of the last two won.
    const std::string now = Read();
    // The last write of all is some process's hundredth, so its 100 must stand. The other key may
    // lag, as in A=100 with B=99, when the last writer had read the file before the other's final
    // write landed.
    EXPECT_TRUE(now.find("A=100\r\n") != std::string::npos ||
                now.find("B=100\r\n") != std::string::npos)
        << now;
    // rfind from position 0 tests whether the text starts with this.
    EXPECT_EQ(now.rfind("[S]\r\nA=", 0), 0u) << now;
    // Two hundred writes leave no temporary file behind.
    EXPECT_EQ(tests::FolderNames(dir_), std::vector<std::string>{"test.ini"});
}

// A file that is no regular file reads as a missing one, at once: the
// defaults. Of a file too large only the start is read.
TEST_F(Profile, ReadingTakesNoMoreThanTheStartOfAnyKindOfFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // 9 is the default passed below and so marks the rows that must read as a missing file.
        UINT want;
    };
    // Opening a FIFO without a writer can block for good and /dev/zero has no end, so a reader
    // that took them for files would hang the test and not just fail it.
    const Case cases[] = {
        {"a FIFO nobody writes", [](const fs::path& p) { tests::MakeFifo(p); }, 9},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, 9},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 9},
        {"4 GiB with the key at its start",
         [](const fs::path& p) { tests::MakeSparseFile(p, "[S]\r\nK=3\r\n", uint64_t(4) << 30); },
         3},
    };
    for (const Case& c : cases) {
        // The row before may have left a folder. For a link, remove_all takes the link and leaves
        // its target.
        fs::remove_all(dir_ / "test.ini");
        c.make(dir_ / "test.ini");
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 9, "test.ini"), c.want) << c.name;
        char text[8];
        GetPrivateProfileString("S", "K", "d", text, sizeof text, "test.ini");
        // The string call must agree with the number call: a missing file gives "d" where the
        // number gives 9.
        EXPECT_STREQ(text, c.want == 9 ? "d" : "3") << c.name;
    }
}

// A bare name is joined to the Windows directory, and a path with a folder in it is used as it
// stands.
TEST_F(Profile, BareNamesLiveInTheWindowsDirectory) {
    EXPECT_EQ(win::ProfilePath("control.ini"), dir_.string() + "/control.ini");
    EXPECT_EQ(win::ProfilePath("/elsewhere/x.ini"), "/elsewhere/x.ini");
    // Neither of these two folders exists yet; the write has to create both.
    setenv("ZINE_WINDIR", (dir_ / "made" / "here").c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "1", "new.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "made" / "here" / "new.ini"));
}

// The folders and files the layer makes are the user's alone, since
// control.ini holds the password record; what exists keeps its mode.
TEST_F(Profile, WhatTheLayerMakesOnlyTheUserCanRead) {
    namespace fs = std::filesystem;
    auto mode = [](const fs::path& p) { return unsigned(fs::status(p).permissions()); };
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    const std::string xdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    fs::create_directory(dir_ / "home");
    unsetenv("ZINE_WINDIR");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "1", "control.ini"));
    const fs::path windows = dir_ / "home/.config/zinewerks/windows";
    for (const fs::path& made : {dir_ / "home/.config", dir_ / "home/.config/zinewerks", windows})
        EXPECT_EQ(mode(made), 0700u) << made;
    EXPECT_EQ(mode(windows / "control.ini"), 0600u);
    setenv("HOME", home.c_str(), 1);
    if (!xdg.empty()) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);

    setenv("ZINE_WINDIR", dir_.c_str(), 1);
    Write("[S]\r\nK=0\r\n");
    fs::permissions(dir_ / "test.ini", fs::perms(0644));
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "1", "test.ini"));
    EXPECT_EQ(mode(dir_ / "test.ini"), 0644u) << "an existing file keeps its mode";
}

}  // namespace
