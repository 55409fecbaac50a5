/*
 * Feeds raw terminal bytes to ConsoleFront::Decode and checks what arrives in the keyboard queue
 * and the mouse state of the pc layer. Both outlive a call, so each test resets the machine first.
 * Within the mouse test the buttons carry over from one report to the next.
 */
#include "platform/front/console/console.h"

#include <gtest/gtest.h>

#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"

using front::ConsoleFront;

namespace {
// Taking the keys empties the queue, so a later call sees only newer ones.
std::vector<uint16_t> Keys() {
    std::vector<uint16_t> out;
    while (pc::bios::KeyWaiting()) out.push_back(pc::bios::TakeKey());
    return out;
}
}  // namespace

// Scan code in the high byte, character in the low: 0x1E61 is 0x1E with 'a' (0x61).
TEST(ConsoleDecode, TerminalBytesBecomeBiosKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"letter and enter", "a\r", {0x1E61, 0x1C0D}},
        {"arrows", "\x1b[A\x1b[D", {0x4800, 0x4B00}},
        {"lone escape", "\x1b", {0x011B}},
        {"page down and F1", "\x1b[6~\x1bOP", {0x5100, 0x3B00}},
        {"F10", "\x1b[21~", {0x4400}},
        {"ctrl+c", "\x03", {0x2E03}},
        {"utf-8 gives nothing", "\xc3\xa9", {}},
    };
    for (const Case& c : cases) {
        pc::ResetMachine();
        EXPECT_EQ(ConsoleFront::Decode(c.bytes, true), c.bytes.size()) << c.name;
        EXPECT_EQ(Keys(), c.keys) << c.name;
    }
}

TEST(ConsoleDecode, MouseReportsPressAndReleaseButtons) {
    pc::ResetMachine();
    pc::mouse::InstallDriver();
    ConsoleFront::Decode("\x1b[<0;10;5M", true);
    EXPECT_EQ(pc::mouse::state().buttons, 1);
    ConsoleFront::Decode("\x1b[<2;10;5M", true);
    EXPECT_EQ(pc::mouse::state().buttons, 3);
    ConsoleFront::Decode("\x1b[<0;10;5m\x1b[<2;10;5m", true);
    EXPECT_EQ(pc::mouse::state().buttons, 0);
    ConsoleFront::Decode("\x1b[<64;10;5M", true);  // the wheel is no button
    EXPECT_EQ(pc::mouse::state().buttons, 0);
    // Three bytes follow the M, each raised by 32: space is button 0, '#' (35) is 3, a release.
    ConsoleFront::Decode("\x1b[M !!", true);  // the older report: press left
    EXPECT_EQ(pc::mouse::state().buttons, 1);
    ConsoleFront::Decode("\x1b[M#!!", true);  // release
    EXPECT_EQ(pc::mouse::state().buttons, 0);
    EXPECT_TRUE(Keys().empty());
}

TEST(ConsoleDecode, UnfinishedSequenceWaitsForMoreUnlessFinal) {
    pc::ResetMachine();
    // Only the x counts as used.
    EXPECT_EQ(ConsoleFront::Decode("x\x1b[", false), 1u);
    EXPECT_EQ(Keys(), std::vector<uint16_t>{0x2D78});
}
