// The shell record file mapped behind INT 60h, and its write-back.
#include "platform/pc/shell_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "shell/shell_link.h"

namespace {

std::string TempPath(const char* name) {
    return std::string(::testing::TempDir()) + name;
}

// Lays out the file as the signature followed by the record, so record byte 4 is at file offset 8
// + 4 = 12. Record bytes other than 2 and 6 are zero.
std::string RecordFile(uint8_t byte2, uint8_t byte6) {
    uint8_t record[pc::shellrec::kRecordBytes] = {};
    record[2] = byte2;
    record[6] = byte6;
    return pc::shellrec::FormatRecordFile(reinterpret_cast<const uint8_t*>(shell::kShellSignature),
                                          record);
}

class ShellRecordTest : public ::testing::Test {
  protected:
    // The variable goes first because ResetMachine maps the file it names; the other way round,
    // the next test would start with a shell present.
    void TearDown() override {
        unsetenv(pc::shellrec::kEnvName);
        pc::ResetMachine();
        shell::ShellForget();
    }
};

TEST_F(ShellRecordTest, ResetMapsTheNamedFileAndWriteBackKeepsTheAttach) {
    std::string path = TempPath("shellrec_a.bin");
    ASSERT_EQ(pc::dos::WriteFile(path, RecordFile(0, 0)), pc::dos::ErrOk);
    setenv(pc::shellrec::kEnvName, path.c_str(), 1);
    // The reset reads the variable, so it has to come after setenv.
    pc::ResetMachine();
    ASSERT_TRUE(pc::shellrec::Mapped());
    ASSERT_TRUE(shell::ShellAttach());
    pc::shellrec::WriteBack();

    std::string bytes;
    ASSERT_EQ(pc::dos::ReadFile(path, bytes), pc::dos::ErrOk);
    // The attach turned byte 2 from 0 into 0xA0 and byte 6 into 0x10, and set byte 4, at offset
    // 12, to 4. The rest of the file must match what was written at the start.
    EXPECT_EQ(bytes, RecordFile(0xA0, 0x10).replace(8 + 4, 1, 1, '\x04'));

    // The next process sees the attach and writes nothing.
    pc::ResetMachine();
    ASSERT_TRUE(shell::ShellAttach());
    EXPECT_TRUE(shell::ShellIsAttached());
    // With the file gone, a needless write would show as a new file, which comparing equal
    // contents could not reveal.
    std::remove(path.c_str());
    pc::shellrec::WriteBack();  // unchanged: the file is not recreated
    EXPECT_FALSE(pc::dos::FileExists(path));
}

TEST_F(ShellRecordTest, MissingOrMalformedFileLeavesVectorZero) {
    struct Case {
        const char* name;
        std::string contents;
        bool create;
    };
    // The lengths 23 and 25 sit one byte either side of 24, so the size check has to be exact.
    const Case cases[] = {
        {"missing", "", false},
        {"short", std::string(23, 'x'), true},
        {"long", std::string(25, 'x'), true},
    };
    for (const Case& c : cases) {
        std::string path = TempPath("shellrec_b.bin");
        // The cases share one path, so a leftover file would spoil the missing case.
        std::remove(path.c_str());
        if (c.create) {
            ASSERT_EQ(pc::dos::WriteFile(path, c.contents), pc::dos::ErrOk);
        }
        setenv(pc::shellrec::kEnvName, path.c_str(), 1);
        pc::ResetMachine();
        EXPECT_FALSE(pc::shellrec::Mapped()) << c.name;
        EXPECT_TRUE(pc::GetVector(0x60).IsNull()) << c.name;
        EXPECT_FALSE(shell::ShellAttach()) << c.name;
        std::remove(path.c_str());
    }
}

TEST_F(ShellRecordTest, NoVariableNoShell) {
    // The variable may be inherited from the environment the tests were started in.
    unsetenv(pc::shellrec::kEnvName);
    pc::ResetMachine();
    EXPECT_TRUE(pc::GetVector(0x60).IsNull());
}

}  // namespace
