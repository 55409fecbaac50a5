#include "platform/pc/machine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/pc/dos.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/printer.h"
#include "platform/pc/test_hooks.h"
#include "tests/support/support.h"

using namespace pc;

// A segment counts 16 bytes, so 1234:0010 and 1235:0000 are both linear address 0x12350. The
// doubleword lies in memory as 44 33 22 11, which makes the word two bytes in 0x1122.
TEST(Machine, WordsAreLittleEndianAndSegmentsOverlap) {
    ResetMachine();
    PokeW(0x1234, 0x0010, 0xBEEF);
    EXPECT_EQ(PeekB(0x1235, 0x0000), 0xEF);
    EXPECT_EQ(PeekB(0x1235, 0x0001), 0xBE);
    PokeD(0, 0x200, 0x11223344);
    EXPECT_EQ(PeekW(0, 0x202), 0x1122);
}

TEST(Machine, HmaIsReachedOnlyWithA20) {
    ResetMachine();
    // FFFF:0010 is 0xFFFF0 + 0x10 = 0x100000, the first byte above 1 MiB. With A20 off that
    // address bit is lost and the same pair wraps to 0.
    PokeB(0xFFFF, 0x0010, 0x5A);
    EXPECT_EQ(PeekLinear(0x100000), 0x5A);
    machine().a20 = false;
    EXPECT_EQ(Linear({0xFFFF, 0x0010}), 0u);
    machine().a20 = true;
    EXPECT_EQ(PeekLinear(kMemorySize), 0xFF);  // past the end
}

TEST(Machine, IntrRunsTheHandlerBehindTheVectorOnly) {
    ResetMachine();
    Regs r;
    r.ax = 0x1234;
    Intr(0x60, r);  // zero vector: nothing happens
    EXPECT_EQ(r.ax, 0x1234);
    int calls = 0;
    FarPtr at = InstallVector(0x60, [&](Regs& q) {
        ++calls;
        q.bx = 0x4D;
    });
    EXPECT_EQ(GetVector(0x60), at);
    // The vector leads to a real IRET byte in memory, so a program that inspects the handler's
    // address finds an instruction there.
    EXPECT_EQ(PeekB(at.seg, at.off), kIret);
    Intr(0x60, r);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.bx, 0x4D);
    // A vector pointing at memory with no handler behaves like an IRET.
    SetVector(0x61, {0x2000, 0});
    // Cleared so that a wrong call of the earlier handler, which sets BX to 0x4D, would show.
    r.bx = 0;
    Intr(0x61, r);
    EXPECT_EQ(r.bx, 0);
}

TEST(Machine, FarCallReachesAnInstalledEntry) {
    ResetMachine();
    InstallHandler({0xC800, 0x0010}, [](Regs& r) { r.ax = 0x0300; });
    Regs r;
    FarCall({0xC800, 0x0010}, r);
    EXPECT_EQ(r.ax, 0x0300);
    Regs q;
    // One byte past the entry nothing is called: a handler answers only at its exact address.
    FarCall({0xC800, 0x0011}, q);
    EXPECT_EQ(q.ax, 0);
}

TEST(Machine, BasicDosServicesAnswerDateTimeAndVersion) {
    ResetMachine();
    Regs r;
    r.set_ah(0x30);
    Intr(0x21, r);
    // The major version is in AL and the minor in AH, which makes this DOS 6.22.
    EXPECT_EQ(r.al(), 6);
    EXPECT_EQ(r.ah(), 22);
}

TEST(Printer, InjectedFaultFailsOneWriteThenRecovers) {
    std::string path = testing::TempDir() + "lpt1_fault.prn";
    // A file left by an earlier run must not take part in the comparison below.
    std::remove(path.c_str());
    setenv("ZINE_LPT1", path.c_str(), 1);
    printer::Close();
    // One more write succeeds, then a single one fails: A goes through, B is lost and C is printed
    // again, so the file holds "AC".
    printer::InjectFault(1);
    EXPECT_TRUE(printer::Write("A"));
    EXPECT_FALSE(printer::Write("B"));
    EXPECT_TRUE(printer::Write("C"));
    printer::Close();
    std::string got;
    ASSERT_EQ(dos::ReadFile(path, got), dos::ErrOk);
    EXPECT_EQ(got, "AC");
    EXPECT_EQ(dos::ReadFile(path + ".missing", got), dos::ErrFileNotFound);
    unsetenv("ZINE_LPT1");
}

// Nothing is opened before the first byte is printed, and a FIFO with no
// reader is a printer that is not ready, at once, until someone reads it.
TEST(Printer, OpensAtTheFirstByteAndNeverWaits) {
    tests::ScratchFolder dir("printer");
    const std::string file = (dir.path / "lpt1.prn").string();
    setenv("ZINE_LPT1", file.c_str(), 1);
    printer::Close();
    uint16_t handle = 0;
    ASSERT_EQ(dos::OpenHandle("LPT1", dos::OpenWrite, handle), dos::ErrOk);
    EXPECT_FALSE(std::filesystem::exists(file)) << "opening the device makes no file";
    uint16_t put = 0;
    EXPECT_EQ(dos::WriteHandle(handle, "A", 1, put), dos::ErrOk);
    EXPECT_EQ(tests::ReadAll(file), "A");
    dos::CloseHandle(handle);
    printer::Close();

    const std::string fifo = (dir.path / "pipe").string();
    tests::MakeFifo(fifo);
    setenv("ZINE_LPT1", fifo.c_str(), 1);
    // Opening the device succeeds even with no reader, since the FIFO itself is not touched until
    // a byte is written.
    ASSERT_EQ(dos::OpenHandle("PRN", dos::OpenWrite, handle), dos::ErrOk);
    EXPECT_EQ(dos::WriteHandle(handle, "B", 1, put), dos::ErrPrinterOutOfPaper) << "no reader";
    EXPECT_FALSE(printer::Write("B"));
    // Someone reads now: the next write goes through.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open with no writer present. Without it this thread would
    // wait for a writer that only it can provide.
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(printer::Write("C"));
    char got[4] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 1);
    EXPECT_EQ(got[0], 'C');
    // The reader goes away: the write fails, and the one after opens afresh.
    ::close(reader);
    EXPECT_FALSE(printer::Write("D"));
    EXPECT_FALSE(printer::Write("E"));
    dos::CloseHandle(handle);
    printer::Close();
    unsetenv("ZINE_LPT1");
}

// The default printer file lies in the current folder, which others may
// write to: it is printed to only when it is a regular file of the user's
// own or absent, never through a link. What ZINE_LPT1 names is the user's
// choice, links and all.
TEST(Printer, TheDefaultFileIsNeverOpenedThroughALinkNorTakenFromAnother) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> arrange;
        bool named;        // ZINE_LPT1 names lpt1.prn
        bool ready;        // the byte is printed
        const char* file;  // what lpt1.prn (or the file behind it) then holds
    };
    auto victimLink = [](const fs::path& d) {
        std::ofstream(d / "victim") << "keep";
        fs::create_symlink("victim", d / "lpt1.prn");
    };
    const Case cases[] = {
        {"absent: made", [](const fs::path&) {}, false, true, "P"},
        {"the user's own file: appended to",
         [](const fs::path& d) { std::ofstream(d / "lpt1.prn") << "old"; }, false, true, "oldP"},
        {"a link to another file: not ready", victimLink, false, false, "keep"},
        {"a dangling link: not ready, nothing made",
         [](const fs::path& d) { fs::create_symlink("made", d / "lpt1.prn"); }, false, false,
         nullptr},
        {"a FIFO: not ready", [](const fs::path& d) { tests::MakeFifo(d / "lpt1.prn"); }, false,
         false, nullptr},
        {"another user's file: not ready",
         [](const fs::path& d) {
             std::ofstream(d / "lpt1.prn") << "theirs";
             fs::permissions(d / "lpt1.prn", fs::perms(0666));
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown((d / "lpt1.prn").c_str(), 65534, 65534), 0);
             }
         },
         false, ::geteuid() != 0, ::geteuid() == 0 ? "theirs" : "theirsP"},
        {"ZINE_LPT1 naming a link: the user's choice", victimLink, true, true, "keepP"},
    };
    const fs::path home = fs::current_path();
    for (const Case& c : cases) {
        tests::ScratchFolder dir("printer");
        c.arrange(dir.path);
        fs::current_path(dir.path);
        if (c.named)
            setenv("ZINE_LPT1", (dir.path / "lpt1.prn").c_str(), 1);
        else
            unsetenv("ZINE_LPT1");
        printer::Close();
        // A reader on the FIFO, so that only the kind of file can refuse it.
        int reader = fs::is_fifo(dir.path / "lpt1.prn")
                         ? ::open((dir.path / "lpt1.prn").c_str(), O_RDONLY | O_NONBLOCK)
                         : -1;
        EXPECT_EQ(printer::Write("P"), c.ready) << c.name;
        printer::Close();
        if (reader >= 0) ::close(reader);
        fs::current_path(home);
        unsetenv("ZINE_LPT1");
        const fs::path behind =
            fs::is_symlink(dir.path / "lpt1.prn") ? dir.path / "victim" : dir.path / "lpt1.prn";
        if (c.file) {
            EXPECT_EQ(tests::ReadAll(behind), c.file) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(dir.path / "made")) << c.name;
        }
    }
}

TEST(DosFiles, OpenFailuresGiveTheDosErrorNumbers) {
    const std::string dir = testing::TempDir() + "dos_open_errors";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(dos::WriteFile(dir + "/plain.txt", "text"), dos::ErrOk);
    tests::MakeFifo(dir + "/fifo");
    struct Case {
        const char* name;
        std::string path;  // opened for reading
        uint16_t error;
        bool wholeFile;  // the whole-file reader answers the same
    } cases[] = {
        {"an existing file", dir + "/plain.txt", dos::ErrOk, true},
        {"a missing name", dir + "/missing.txt", dos::ErrFileNotFound, true},
        {"a path through a file", dir + "/plain.txt/inner.txt", dos::ErrPathNotFound, true},
        {"a FIFO nobody writes", dir + "/fifo", dos::ErrAccessDenied, true},
        {"a folder", dir, dos::ErrAccessDenied, true},
        {"/dev/zero", "/dev/zero", dos::ErrAccessDenied, true},
        {"LPT1 for reading", "LPT1", dos::ErrAccessDenied, false},
        {"prn for reading", "prn", dos::ErrAccessDenied, false},
    };
    for (const Case& c : cases) {
        uint16_t handle = 0;
        EXPECT_EQ(dos::OpenHandle(c.path, dos::OpenRead, handle), c.error) << c.name;
        if (c.error == dos::ErrOk) {
            EXPECT_EQ(dos::CloseHandle(handle), dos::ErrOk) << c.name;
        }
        std::string got;
        if (c.wholeFile) {
            EXPECT_EQ(dos::ReadFile(c.path, got), c.error) << c.name << ", whole file";
        }
    }
    // With every handle in use one more open is refused; none is handed out twice.
    std::set<uint16_t> held;
    uint16_t error = dos::ErrOk;
    for (int i = 0; i < 1000 && error == dos::ErrOk; ++i) {
        uint16_t handle = 0;
        error = dos::OpenHandle(dir + "/plain.txt", dos::OpenRead, handle);
        if (error == dos::ErrOk && !held.insert(handle).second) {
            ADD_FAILURE() << "handle " << handle << " handed out twice";
            break;
        }
    }
    EXPECT_EQ(error, dos::ErrTooManyFiles);
    for (uint16_t handle : held) dos::CloseHandle(handle);
    std::filesystem::remove_all(dir);
}
