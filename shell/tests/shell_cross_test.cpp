// The shell across processes: zineshell owns the record file, the programs
// it starts find the record behind vector 60h, and the first attach's
// writes stay for the programs after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/pc/dos.h"
#include "platform/pc/exec.h"
#include "platform/pc/shell_record.h"
#include "tests/support/support.h"

namespace {

std::string Bin(const char* name) {
    return std::string(std::getenv("ZINE_BIN")) + "/" + name;
}
std::string Probe() {
    return std::string(std::getenv("ZINE_BIN")) + "/../tests/shell_probe";
}
std::string Temp(const char* name) {
    return std::string(::testing::TempDir()) + name;
}

std::string Read(const std::string& path) {
    std::string s;
    pc::dos::ReadFile(path, s);
    return s;
}

int RunShell(const std::vector<std::string>& args) {
    int code = -1;
    EXPECT_TRUE(pc::dos::Exec(Bin("zineshell"), args, &code));
    return code;
}

TEST(ShellAcrossProcesses, FirstAttachIsKeptForTheNextProgram) {
    if (!std::getenv("ZINE_BIN")) GTEST_SKIP() << "ZINE_BIN not set";
    unsetenv(pc::shellrec::kEnvName);
    std::string record = Temp("cross.rec"), out1 = Temp("cross1.txt"), out2 = Temp("cross2.txt");
    std::remove(record.c_str());

    ASSERT_EQ(RunShell({"--record", record, "--display", "2", "--no-mouse", Probe(), out1}), 0);
    EXPECT_EQ(Read(out1), "present=1 tovu=1 mode=2 sound=1 mouse=0\n");
    std::string after = Read(record);
    ASSERT_EQ(after.size(), pc::shellrec::kFileBytes);
    EXPECT_EQ(after.substr(0, 8), "MoonByte");
    EXPECT_EQ(uint8_t(after[8 + 2]), 0x02);
    EXPECT_EQ(uint8_t(after[8 + 3]), 0x00);
    EXPECT_EQ(uint8_t(after[8 + 4]), 0x04);
    EXPECT_EQ(uint8_t(after[8 + 6]), 0x14) << "mouse off, attached";

    // The second program sees the attach; the record is not written again,
    // so a byte the first program set and the shell changed stays as it is.
    std::string changed = after;
    changed[8 + 4] = 0x09;
    ASSERT_EQ(pc::dos::WriteFile(record, changed), pc::dos::ErrOk);
    ASSERT_EQ(RunShell({"--record", record, Probe(), out2}), 0);
    EXPECT_EQ(Read(out2), "present=1 tovu=1 mode=2 sound=1 mouse=0\n");
    EXPECT_EQ(Read(record), changed);
    std::remove(record.c_str());
}

TEST(ShellAcrossProcesses, UnsetDisplayBecomesA0AndNoShellMeansNoVector) {
    if (!std::getenv("ZINE_BIN")) GTEST_SKIP() << "ZINE_BIN not set";
    unsetenv(pc::shellrec::kEnvName);
    std::string record = Temp("cross3.rec"), out = Temp("cross3.txt");
    std::remove(record.c_str());
    ASSERT_EQ(RunShell({"--record", record, "--no-sound", Probe(), out}), 0);
    EXPECT_EQ(Read(out), "present=1 tovu=1 mode=0 sound=0 mouse=1\n");
    EXPECT_EQ(uint8_t(Read(record)[8 + 2]), 0xA0);
    std::remove(record.c_str());

    // Started without the shell: vector 60h is zero.
    int code = -1;
    ASSERT_TRUE(pc::dos::Exec(Probe(), {out}, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(out), "present=0\n");

    // A session without --record works on a file of its own and passes the
    // child's exit status on.
    ASSERT_EQ(RunShell({Probe(), out}), 0);
    EXPECT_EQ(Read(out), "present=1 tovu=1 mode=0 sound=1 mouse=1\n");
    EXPECT_EQ(RunShell({Probe(), "/nonexistent-folder/out.txt"}), 3)
        << "the probe's status when it cannot write";
}

// A --record file that is no shell record is some other file of the
// user's: refused in one line with status 2, and left as it was.
TEST(ShellAcrossProcesses, AFileThatIsNoRecordIsRefusedUntouched) {
    if (!std::getenv("ZINE_BIN")) GTEST_SKIP() << "ZINE_BIN not set";
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a text file", [](const fs::path& p) { std::ofstream(p) << "notes\n"; }},
        {"10 MB", [](const fs::path& p) { std::ofstream(p) << std::string(10 << 20, 'x'); }},
        {"a record and a byte more",
         [](const fs::path& p) {
             std::ofstream(p) << std::string(pc::shellrec::kFileBytes + 1, '\0');
         }},
        {"a FIFO", [](const fs::path& p) { tests::MakeFifo(p); }},
    };
    for (const Case& c : cases) {
        tests::ScratchFolder dir("record");
        const fs::path file = dir.path / "notes.txt";
        c.make(file);
        const std::string before = fs::is_regular_file(file) ? tests::ReadAll(file) : "";
        tests::RunResult r =
            tests::RunCommand(Bin("zineshell") + " --record " + file.string() + " /bin/true");
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_EQ(r.err,
                  "zineshell: " + file.string() + " is not a shell record; it is left as it is\n")
            << c.name;
        if (fs::is_regular_file(file)) {
            EXPECT_TRUE(tests::ReadAll(file) == before) << c.name << ": the file changed";
        }
        EXPECT_EQ(tests::FolderNames(dir.path), std::vector<std::string>{"notes.txt"}) << c.name;
    }
    // An empty file holds nothing to lose: it becomes the record.
    tests::ScratchFolder dir("record");
    const std::string empty = dir.Write("empty.rec", "");
    EXPECT_EQ(RunShell({"--record", empty, "/bin/true"}), 0);
    EXPECT_EQ(Read(empty).size(), pc::shellrec::kFileBytes);
}

}  // namespace
