// Reading and replacing host files: what a reader does with anything that
// is not a regular file or never ends, and what a replacement leaves behind
// whatever fails on the way.
#include "platform/pc/host_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/pc/test_hooks.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using pc::hostfile::ReplaceStep;

// stat follows links, so for a link this is the mode of the file it leads to. The mask keeps the
// set-id and sticky bits along with the permissions and drops the file type. A file that cannot be
// looked up gives 0, which fails any case that expects a mode.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The mode a new file gets here.
mode_t NewFileMode() {
    // The umask can only be read by setting another, so it is 0 for a moment and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this is 0644.
    return 0666 & ~mask;
}

// Who replaces the file: this process, or (only when the tests run as
// root, which can stage other users' files) root itself or a child that
// has become a plain user.
constexpr uid_t kSelf = uid_t(-1);
// Plain numbers serve as user and group alike; no account has to exist for them.
constexpr uid_t kUser = 65533, kOtherUser = 65534;

// One replacement and the state it must leave. The loop below arranges each case in a folder of
// its own, so a case may use any names. Listing the folder comes after arranging, which makes
// everything planted there part of what must survive.
struct ReplaceCase {
    const char* name;
    // Makes the folder as the case needs it and answers the path to replace.
    std::function<std::string(const fs::path& dir)> arrange;
    // 0 for success, else the errno value. The folder's sync case has both an error and the new
    // content, because the rename has already happened by then.
    int error;             // what ReplaceFile answers
    // Null where there is no readable file to look at afterwards, as with a loop, a folder or a
    // FIFO.
    const char* content;   // what the file (or the one its link leads to) then holds
    // When set, the path itself must still be a link afterwards, and this is the one name that may
    // newly appear.
    const char* realFile;  // that file, in the folder; null: the path itself
    mode_t mode;           // its mode; 0: not checked
    uid_t runAs = kSelf;
    // Taken out of the earlier listing before the two are compared, so a name listed here that is
    // still present fails the case.
    std::vector<std::string> gone = {};  // names the replacement removes
};

// Gives a file (not a link's target) to a user, and makes it look a few
// minutes old.
void GiveTo(const fs::path& p, uid_t uid) {
    // ASSERT_EQ can only stand in a function returning void. It leaves this helper alone, and the
    // calling test runs on with the failure recorded.
    ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p;
}
void MakeOld(const fs::path& p) {
    // Without AT_SYMLINK_NOFOLLOW a planted link would stay fresh and the file it leads to would
    // be dated instead.
    const timespec times[2] = {{std::time(nullptr) - 300, 0}, {std::time(nullptr) - 300, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// ReplaceFile's answer, called here or in a child that runs as `uid`.
int ReplaceAs(uid_t uid, const std::string& path, const std::string& data) {
    // Cases for uid 0 are run only when the tests are root already, so they need no child.
    if (uid == kSelf || uid == 0) return pc::hostfile::ReplaceFile(path, data);
    pid_t child = fork();
    if (child == 0) {
        // Groups go first: once the user id is given up, the process may no longer change them.
        // Setting the real, effective and saved ids together leaves no way back to root. A 255
        // matches no case's error, so a failed switch shows as a failure.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            _exit(255);
        // The errno travels as the exit status, which holds 0 to 255; the values expected here
        // fit. _exit keeps the child from flushing output buffers copied from the parent or
        // running its exit handlers.
        _exit(pc::hostfile::ReplaceFile(path, data));
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no case expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes `text` into a new file of the given mode.
std::string Put(const fs::path& file, const std::string& text, mode_t mode = 0644) {
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the mode changes. That order lets a 0444 file be filled, and setting the mode
    // outright makes the umask irrelevant.
    std::ofstream(file) << text;
    fs::permissions(file, fs::perms(mode));
    return file.string();
}

// Table-driven: each case is arranged, replaced with "new" and then checked for the answer, owner,
// content, mode, link and folder listing.
TEST(HostFile, ReplacementLeavesTheOldFileOrTheNewOneWholeAndNothingElse) {
    // The inner lambda copies step and error, since it runs after this call has returned. Put
    // writes through a plain stream and not ReplaceFile, so it does not use up the fault just
    // staged.
    auto staged = [](ReplaceStep step, int error) {
        return [step, error](const fs::path& dir) {
            pc::hostfile::InjectReplaceFault(step, error);
            return Put(dir / "f", "old");
        };
    };
    const ReplaceCase cases[] = {
        {"a new file: the umask's mode", [](const fs::path& d) { return (d / "f").string(); }, 0,
         "new", nullptr, NewFileMode()},
        {"an old file: replaced, its mode kept",
         [](const fs::path& d) { return Put(d / "f", "old", 0640); }, 0, "new", nullptr, 0640},
        {"a read-only file is refused, as on a PC",
         [](const fs::path& d) { return Put(d / "f", "old", 0444); }, EACCES, "old", nullptr, 0444},
        {"a read-only file behind a link is refused",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             Put(d / "real/f", "old", 0444);
             fs::create_symlink("real/f", d / "link");
             return (d / "link").string();
         },
         EACCES, "old", "real/f", 0444},
        {"a plain user's own read-only file is refused",
         [](const fs::path& d) {
             // In a folder open to everyone the user could rename a new file over the old one, as
             // a rename asks for rights to the folder and not to the file. The refusal has to come
             // from the file's own mode.
             fs::permissions(d, fs::perms(0777));
             GiveTo(Put(d / "f", "old", 0444), kUser);
             return (d / "f").string();
         },
         EACCES, "old", nullptr, 0444, kUser},
        {"a plain user's own file is replaced and stays theirs",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms(0777));
             GiveTo(Put(d / "f", "old", 0640), kUser);
             return (d / "f").string();
         },
         0, "new", nullptr, 0640, kUser},
        {"another user's writable file behind a link in a shared folder is refused",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms(0777));
             // Both the folder and the file would let kUser write, but a replacement would be a
             // new file owned by kUser. The owner would change, hence the refusal.
             GiveTo(Put(d / "theirs", "old", 0666), kOtherUser);
             fs::create_symlink("theirs", d / "link");
             return (d / "link").string();
         },
         EACCES, "old", "theirs", 0666, kUser},
        {"root replacing another user's file hands the new one to its owner",
         [](const fs::path& d) {
             // A file made by root belongs to root, and with mode 0600 its former owner would be
             // locked out. The owner check in the loop covers this.
             GiveTo(Put(d / "f", "old", 0600), kOtherUser);
             return (d / "f").string();
         },
         0, "new", nullptr, 0600, 0},
        {"temporaries a killed writer left are removed: its own old regular files only",
         [](const fs::path& d) {
             // Of everything planted below only f.dead0001.new may go. Each of the others misses
             // one condition: it is fresh, a link, a folder, made for another target, named
             // differently or owned by someone else.
             const std::string f = Put(d / "f", "old");
             using pc::hostfile::TemporaryName;
             MakeOld(Put(TemporaryName(f, 0xdead0001), "stale"));
             Put(TemporaryName(f, 2), "another writer's, fresh");
             Put(d / "victim", "keep");
             fs::create_symlink("victim", TemporaryName(f, 3));
             MakeOld(TemporaryName(f, 3));
             fs::create_directory(TemporaryName(f, 4));
             MakeOld(TemporaryName(f, 4));
             MakeOld(Put(TemporaryName((d / "g").string(), 5), "another file's"));
             // Seven digits where a temporary's name has eight, so it only resembles one.
             MakeOld(Put(f + ".0000006.new", "another name"));
             // Giving a file to another user takes root; without it the case runs with one file
             // fewer.
             if (::geteuid() == 0) {
                 const std::string theirs = Put(TemporaryName(f, 7), "another user's");
                 GiveTo(theirs, kOtherUser);
                 MakeOld(theirs);
             }
             return f;
         },
         0,
         "new",
         nullptr,
         0644,
         kSelf,
         {"f.dead0001.new"}},
        {"a link: the file it leads to is replaced",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             Put(d / "real/f", "old", 0600);
             fs::create_symlink("real/f", d / "link");
             return (d / "link").string();
         },
         0, "new", "real/f", 0600},
        {"a link to a link, across folders",
         [](const fs::path& d) {
             fs::create_directories(d / "a/b");
             Put(d / "a/b/f", "old");
             // A relative target counts from the folder of the link that holds it: b/f in a/inner
             // means a/b/f. Resolved from the folder of outer it would be b/f at the top, which
             // does not exist.
             fs::create_symlink("b/f", d / "a/inner");
             fs::create_symlink(d / "a/inner", d / "outer");
             return (d / "outer").string();
         },
         0, "new", "a/b/f", 0644},
        {"a dangling link: the file is made where it leads",
         [](const fs::path& d) {
             // Nothing named "made" exists yet, so the owner check is skipped and "made" is the
             // one new name allowed in the listing.
             fs::create_symlink("made", d / "link");
             return (d / "link").string();
         },
         0, "new", "made", NewFileMode()},
        {"a loop of links",
         [](const fs::path& d) {
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
             return (d / "a").string();
         },
         ELOOP, nullptr, nullptr, 0},
        {"a folder in the way",
         [](const fs::path& d) {
             fs::create_directory(d / "f");
             return (d / "f").string();
         },
         EISDIR, nullptr, nullptr, 0},
        {"a FIFO in the way",
         [](const fs::path& d) {
             // Opening a FIFO for writing can block until a reader comes, so the refusal must not
             // depend on such an open.
             tests::MakeFifo(d / "f");
             return (d / "f").string();
         },
         EINVAL, nullptr, nullptr, 0},
        {"a missing folder", [](const fs::path& d) { return (d / "none/f").string(); }, ENOENT,
         nullptr, nullptr, 0},
        {"the temporary cannot be made", staged(ReplaceStep::Create, EACCES), EACCES, "old",
         nullptr, 0},
        {"a write fails half-way", staged(ReplaceStep::Write, ENOSPC), ENOSPC, "old", nullptr, 0},
        {"the sync fails", staged(ReplaceStep::Sync, EIO), EIO, "old", nullptr, 0},
        {"the close fails", staged(ReplaceStep::Close, EIO), EIO, "old", nullptr, 0},
        {"the rename fails", staged(ReplaceStep::Rename, EXDEV), EXDEV, "old", nullptr, 0},
        {"the folder's sync fails after the rename", staged(ReplaceStep::FolderSync, EIO), EIO,
         "new", nullptr, 0},
        {"the next temporary names are taken, one by a link",
         [](const fs::path& d) {
             // The replacement tries number 0, a link, then 1, a file, and must pass over both.
             // Writing through the link would turn "victim" into "new", and reusing the file would
             // lose a planted name.
             pc::hostfile::CountTemporaryNames();
             const std::string f = Put(d / "f", "old");
             Put(d / "victim", "keep");
             fs::create_symlink("victim", pc::hostfile::TemporaryName(f, 0));
             Put(pc::hostfile::TemporaryName(f, 1), "planted");
             return f;
         },
         0, "new", nullptr, 0644},
    };
    for (const ReplaceCase& c : cases) {
        if (c.runAs != kSelf && ::geteuid() != 0) {
            // Other users' files can be staged only by root.
            std::printf("skipped as no root: %s\n", c.name);
            // GTEST_SKIP would end the whole test here; moving on keeps the remaining cases.
            continue;
        }
        tests::ScratchFolder dir("replace");
        const std::string path = c.arrange(dir.path);
        auto before = tests::FolderNames(dir.path);
        const fs::path real = c.realFile ? dir.path / c.realFile : fs::path(path);
        struct stat was {};
        const bool existed = ::stat(real.c_str(), &was) == 0;
        EXPECT_EQ(ReplaceAs(c.runAs, path, "new"), c.error) << c.name;
        // A fault that was never reached would otherwise strike in the next case, and the counted
        // names would stay in force.
        pc::hostfile::ClearReplaceFaults();
        struct stat now {};
        if (existed && ::stat(real.c_str(), &now) == 0) {
            EXPECT_EQ(now.st_uid, was.st_uid) << c.name << ": the file keeps its owner";
        }
        for (const std::string& name : c.gone) std::erase(before, name);
        if (c.content) {
            EXPECT_EQ(tests::ReadAll(real), c.content) << c.name;
        }
        if (c.mode) {
            EXPECT_EQ(ModeOf(real), c.mode) << c.name;
        }
        if (c.realFile) {
            EXPECT_TRUE(fs::is_symlink(path)) << c.name << ": the link stays";
        }
        // Only the file itself may have come; nothing planted was touched.
        auto after = tests::FolderNames(dir.path);
        // Equal listings mean the file was there before. Otherwise its name is taken out of the
        // later one only: a new "f" reduces to the earlier listing, while a leftover beside an old
        // "f" leaves the leftover against "f" and fails.
        if (after != before) {
            std::erase(after,
                       c.realFile ? std::string(c.realFile) : fs::path(path).filename().string());
            EXPECT_EQ(after, before) << c.name << ": a file was left behind or lost";
        }
        if (fs::exists(dir.path / "victim")) {
            EXPECT_EQ(tests::ReadAll(dir.path / "victim"), "keep") << c.name;
        }
    }
}

// A full disk and a read-only one, on a small tmpfs where one can be
// mounted here.
TEST(HostFile, ReplacementOnAFullOrReadOnlyDiskKeepsTheOldFile) {
    for (bool full : {true, false}) {
        tests::SmallFileSystem disk(16);
        if (!disk.mounted) GTEST_SKIP() << "no tmpfs can be mounted here; the faults are staged";
        // The old file is written while there is still room and the disk is still writable.
        const std::string path = Put(disk.path / "f", "old");
        if (full)
            disk.Fill();
        else
            ASSERT_TRUE(disk.MakeReadOnly());
        // Listed after the disk is prepared, so only what the replacement itself leaves can
        // differ.
        const auto before = tests::FolderNames(disk.path);
        EXPECT_EQ(pc::hostfile::ReplaceFile(path, std::string(8192, 'x')), full ? ENOSPC : EROFS);
        EXPECT_EQ(tests::ReadAll(path), "old");
        EXPECT_EQ(tests::FolderNames(disk.path), before);
    }
}

// Two processes replacing the same file at once both succeed every time,
// and a reader meanwhile sees one whole version or the other.
TEST(HostFile, TwoWritersNeverClashAndAReaderSeesOnlyWholeFiles) {
    tests::ScratchFolder dir("writers");
    const std::string path = (dir.path / "f").string();
    // Different letters and lengths make a mixture, a shortened file or an empty read unequal to
    // both.
    const std::string versions[2] = {std::string(3000, 'a'), std::string(5000, 'b')};
    // The first version is in place before the writers start, so the reader has a file to find
    // from its first round.
    ASSERT_EQ(pc::hostfile::ReplaceFile(path, versions[0]), 0);
    pid_t writers[2];
    for (int k = 0; k < 2; ++k) {
        writers[k] = fork();
        ASSERT_GE(writers[k], 0);
        if (writers[k] == 0) {
            for (int i = 0; i < 200; ++i)
                if (pc::hostfile::ReplaceFile(path, versions[k]) != 0) _exit(1);
            // Leaves without returning into the test runner and without running destructors on the
            // child's copies of objects such as dir.
            _exit(0);
        }
    }
    int torn = 0;
    for (int i = 0; i < 200; ++i) {
        std::string seen;
        // The limit of 1 MiB is far above 5000 bytes, so a short read cannot be the limit's doing.
        pc::hostfile::ReadFile(path, seen, {1 << 20});
        torn += seen != versions[0] && seen != versions[1];
    }
    for (pid_t w : writers) {
        int status = -1;
        waitpid(w, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a replacement failed";
    }
    EXPECT_EQ(torn, 0);
    // No temporary of either writer remains. Had one writer cleared away the other's while in use,
    // that replacement would have failed and shown in the exit status.
    EXPECT_EQ(tests::FolderNames(dir.path), std::vector<std::string>{"f"});
}

// An update lock holds a second updater off until the first lets go, in
// another process too.
TEST(HostFile, AnUpdateLockHoldsTheNextUpdaterOffUntilItIsReleased) {
    tests::ScratchFolder dir("lock");
    const std::string file = (dir.path / "f").string(), log = (dir.path / "log").string();
    // Each note opens, appends and closes, so the lines stand in the order in which the two
    // processes wrote them.
    auto note = [&](const char* who) { std::ofstream(log, std::ios::app) << who << "\n"; };
    auto held = std::make_unique<pc::hostfile::UpdateLock>(file);
    ASSERT_EQ(held->error, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        held.reset();  // its copy of the lock's descriptor: the lock stays the parent's
        pc::hostfile::UpdateLock next(file);
        note(next.error ? "child failed" : "child");
        _exit(0);
    }
    ::usleep(100 * 1000);  // time for the child to reach its lock
    // Written while the lock is still held. A child that got past it would have put its line
    // first; one slow to start only makes the test less strict, not fail.
    note("first");
    held.reset();
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(tests::ReadAll(log), "first\nchild\n");
}

// One read: the limit gives bytes, then optionally lines. `cut` tells whether the file had more
// than was read.
struct ReadCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> arrange;
    pc::hostfile::ReadLimit limit;
    bool opened;
    int error;
    std::string content;
    bool cut;
};

TEST(HostFile, ReadersRefuseWhatIsNoFileAndStopAtTheirLimit) {
    const size_t all = size_t(-1);
    // The text is copied into the inner lambda, as the argument is gone by the time the case is
    // arranged.
    auto file = [](const std::string& text) {
        return [text](const fs::path& d) { return Put(d / "f", text); };
    };
    // The limits are tried on both sides: with 3 bytes "abc" is whole but "abcd" is cut, so
    // stopping at the limit alone does not mean cut. For "a\rb\r\nc" and two lines, the CR after b
    // completes the second line, its LF is still taken, and the c left over makes it cut.
    const ReadCase cases[] = {
        {"a FIFO nobody writes",
         [](const fs::path& d) {
             tests::MakeFifo(d / "f");
             return (d / "f").string();
         },
         {100},
         false,
         EINVAL,
         "",
         false},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "f");
             return (d / "f").string();
         },
         {100},
         false,
         EISDIR,
         "",
         false},
        {"/dev/zero",
         [](const fs::path&) { return std::string("/dev/zero"); },
         {100},
         false,
         EINVAL,
         "",
         false},
        {"a link to /dev/null",
         [](const fs::path& d) {
             fs::create_symlink("/dev/null", d / "f");
             return (d / "f").string();
         },
         {100},
         false,
         EINVAL,
         "",
         false},
        {"a missing file",
         [](const fs::path& d) { return (d / "f").string(); },
         {100},
         false,
         ENOENT,
         "",
         false},
        {"4 GiB of hole: the first bytes",
         [](const fs::path& d) {
             // Six bytes are the four of "head" and two zeros from the hole. The expected string
             // gives its length because a zero would otherwise end it.
             tests::MakeSparseFile(d / "f", "head", uint64_t(4) << 30);
             return (d / "f").string();
         },
         {6},
         true,
         0,
         std::string("head\0\0", 6),
         true},
        {"a file up to its end", file("abc"), {3}, true, 0, "abc", false},
        {"a byte more than the limit", file("abcd"), {3}, true, 0, "abc", true},
        {"lines in CR LF", file("a\r\nb\r\nc\r\n"), {100, 2}, true, 0, "a\r\nb\r\n", true},
        {"lines in LF", file("a\nb\nc\n"), {100, 2}, true, 0, "a\nb\n", true},
        {"a lone CR ends a line", file("a\rb\rc"), {100, 2}, true, 0, "a\rb\r", true},
        {"the last line's LF belongs to it",
         file("a\rb\r\nc"),
         {100, 2},
         true,
         0,
         "a\rb\r\n",
         true},
        {"as many lines as the file has",
         file("a\r\nb\r\n"),
         {100, 2},
         true,
         0,
         "a\r\nb\r\n",
         false},
        {"the byte limit before the lines", file("abc\r\nd\r\n"), {2, 2}, true, 0, "ab", true},
        {"no line limit", file("a\nb\nc\n"), {100, all}, true, 0, "a\nb\nc\n", false},
    };
    for (const ReadCase& c : cases) {
        tests::ScratchFolder dir("read");
        const std::string path = c.arrange(dir.path);
        // Old content in the caller's string must not survive, not even when the file is refused.
        std::string out = "stale";
        pc::hostfile::ReadResult r = pc::hostfile::ReadFile(path, out, c.limit);
        EXPECT_EQ(r.opened, c.opened) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(out, c.content) << c.name;
        EXPECT_EQ(r.cut, c.cut) << c.name;
    }
    // The limit falls on a CR that ends one read; its LF comes with the next.
    tests::ScratchFolder dir("read");
    // The CR is byte 4096 and its LF byte 4097, so a reader working in blocks of 4096 meets them
    // in separate reads. The z after them is what makes the result cut.
    const std::string path = Put(dir.path / "f", std::string(4095, 'x') + "\r\nz");
    std::string out;
    EXPECT_TRUE(pc::hostfile::ReadFile(path, out, {1 << 20, 1}).cut);
    EXPECT_EQ(out, std::string(4095, 'x') + "\r\n");
}

// EINVAL has a wording of its own because it is the answer for FIFOs and devices; ENOENT shows the
// system's usual text.
TEST(HostFile, ErrorTexts) {
    EXPECT_EQ(pc::hostfile::ErrorText(EINVAL), "not a regular file");
    EXPECT_EQ(pc::hostfile::ErrorText(ENOENT), "No such file or directory");
}

}  // namespace
