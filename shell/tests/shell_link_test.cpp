// ShellLink against a fake shell on the virtual PC.
#include "shell/shell_link.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Both addresses lie in segment 0x9000, 0x100 bytes apart, so the eight signature bytes end well
// before the record begins.
constexpr pc::FarPtr kSig = {0x9000, 0x0100};
constexpr pc::FarPtr kRec = {0x9000, 0x0200};

struct FakeShell {
    int calls[256] = {};
    int total = 0;
};
// Counts the interrupts by the function number in AH. InstallShell leaves the counts alone; SetUp
// clears them.
FakeShell fake;

// Installs a shell whose function 2 answers `signature` and function 0 the
// record, with the record's first bytes set to `bytes`.
void InstallShell(const char* signature, std::initializer_list<uint8_t> bytes) {
    // Copies the characters without their terminating zero.
    pc::PokeBytes(kSig, signature, std::strlen(signature));
    uint16_t off = kRec.off;
    for (uint8_t b : bytes) pc::PokeB(kRec.seg, off++, b);
    // Answers go back as a far pointer in ES:BX. A function other than 0 and 2 is counted but
    // leaves the registers as they were.
    pc::InstallVector(0x60, [](pc::Regs& r) {
        fake.calls[r.ah()]++;
        fake.total++;
        if (r.ah() == 2) {
            r.es = kSig.seg;
            r.bx = kSig.off;
        } else if (r.ah() == 0) {
            r.es = kRec.seg;
            r.bx = kRec.off;
        }
    });
}

// Copies 16 bytes out of the machine, so a result taken earlier can be compared with the record
// after another attach.
std::vector<uint8_t> Record() {
    std::vector<uint8_t> out(16);
    pc::PeekBytes(kRec, out.data(), out.size());
    return out;
}

class ShellLinkTest : public ::testing::Test {
  protected:
    // Drops the machine's memory and vectors, what the link remembers of an earlier attach, and
    // the counts. Tests that loop over cases call this again before each one, since the fixture
    // runs it only once per test.
    void SetUp() override {
        pc::ResetMachine();
        shell::ShellForget();
        fake = FakeShell{};
    }
};

TEST_F(ShellLinkTest, ZeroVectorMeansNoShellAndNoCall) {
    EXPECT_TRUE(pc::GetVector(0x60).IsNull());
    EXPECT_FALSE(shell::ShellAttach());
    EXPECT_EQ(fake.total, 0);
    EXPECT_TRUE(shell::ShellRecordAddress().IsNull());
}

TEST_F(ShellLinkTest, WrongSignatureIsOneCallAndNoWrites) {
    struct Case {
        const char* name;
        const char* signature;
    };
    const Case cases[] = {
        {"lower case", "moonbyte"},
        {"one byte off", "MoonBytf"},
        {"blank", "        "},
    };
    for (const Case& c : cases) {
        SetUp();
        InstallShell(c.signature, {0, 0, 0, 9, 9, 0, 0});
        EXPECT_FALSE(shell::ShellAttach()) << c.name;
        EXPECT_EQ(fake.calls[2], 1) << c.name;
        EXPECT_EQ(fake.calls[0], 0) << c.name;
        // Bytes 3 and 4 start at 9 because a successful attach sets them to 0 and 4; finding the
        // 9s again proves that nothing was written.
        EXPECT_EQ(Record(), (std::vector<uint8_t>{0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
            << c.name;
    }
}

TEST_F(ShellLinkTest, FirstAttachInitialisesSecondWritesNothing) {
    InstallShell(shell::kShellSignature, {0x11, 0x22, 0, 7, 9, 0x33, 0});
    ASSERT_TRUE(shell::ShellAttach());
    EXPECT_EQ(fake.calls[2], 1);
    EXPECT_EQ(fake.calls[0], 1);
    std::vector<uint8_t> after = Record();
    EXPECT_EQ(after[0], 0x11);  // bytes the link does not own stay
    EXPECT_EQ(after[1], 0x22);
    // Byte 2 was zero, meaning no display chosen, so the attach stored 0xA0, which reads back as
    // mode 0 below.
    EXPECT_EQ(after[2], 0xA0);
    EXPECT_EQ(after[3], 0);
    EXPECT_EQ(after[4], 4);
    EXPECT_EQ(after[5], 0x33);
    // Bit 0x10 marks the record as attached. The next attach finds it set and leaves the record
    // alone.
    EXPECT_EQ(after[6], 0x10);
    EXPECT_EQ(shell::ShellDisplayMode(), 0);
    EXPECT_TRUE(shell::ShellIsAttached());
    EXPECT_TRUE(shell::ShellSoundOn());
    EXPECT_TRUE(shell::ShellMouseOn());

    // Another program attaches: nothing changes, even bytes it would set.
    pc::PokeB(kRec.seg, kRec.off + 3, 0x55);
    // A first attach would turn these two bytes into 0 and 4, so their survival shows that the
    // initialisation was skipped.
    pc::PokeB(kRec.seg, kRec.off + 4, 0x66);
    std::vector<uint8_t> before = Record();
    ASSERT_TRUE(shell::ShellAttach());
    EXPECT_EQ(Record(), before);
}

TEST_F(ShellLinkTest, DisplayByteAndFlags) {
    struct Case {
        const char* name;
        uint8_t byte2, byte6;
        uint16_t defaultValue;
        uint8_t wantByte2, wantMode;
        bool sound, mouse;
    };
    // A nonzero byte 2 wins over the default. When it is zero, default 3 is stored bare as 0x03
    // but default 1 becomes 0xA1. In byte 6, bit 0x02 turns the sound off and bit 0x04 the mouse,
    // so 0x06 turns off both.
    const Case cases[] = {
        {"unset, default 3", 0, 0, 3, 0x03, 3, true, true},
        {"unset, default 1", 0, 0, 1, 0xA1, 1, true, true},
        {"shell chose CGA", 0x02, 0, 0, 0x02, 2, true, true},
        {"high bits kept", 0xA4, 0, 0, 0xA4, 4, true, true},
        {"sound and mouse off", 0x03, 0x06, 0, 0x03, 3, false, false},
        {"sound off only", 0x03, 0x02, 0, 0x03, 3, false, true},
        {"mouse off only", 0x01, 0x04, 0, 0x01, 1, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        InstallShell(shell::kShellSignature, {0, 0, c.byte2, 0, 0, 0, c.byte6});
        ASSERT_TRUE(shell::ShellAttach(c.defaultValue)) << c.name;
        EXPECT_EQ(Record()[2], c.wantByte2) << c.name;
        EXPECT_EQ(shell::ShellDisplayMode(), c.wantMode) << c.name;
        EXPECT_EQ(shell::ShellSoundOn(), c.sound) << c.name;
        EXPECT_EQ(shell::ShellMouseOn(), c.mouse) << c.name;
        // The attached bit is added to the switches: 0x06 becomes 0x16.
        EXPECT_EQ(Record()[6], uint8_t(c.byte6 | 0x10)) << c.name;
    }
}

TEST_F(ShellLinkTest, MarkAttachedAndByte3TouchOnlyTheirBits) {
    // 0x16 is the attached bit 0x10 with sound and mouse off, so marking it again must give the
    // same value.
    InstallShell(shell::kShellSignature, {0, 0, 3, 0, 0, 0, 0x16});  // attached already
    ASSERT_TRUE(shell::ShellAttach());
    EXPECT_EQ(Record()[3], 0);
    shell::ShellSetByte3(0x7E);
    shell::ShellMarkAttached();
    EXPECT_EQ(Record()[3], 0x7E);
    EXPECT_EQ(Record()[6], 0x16);
}

}  // namespace
