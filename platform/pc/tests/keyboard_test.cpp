/*
 * Pushes key codes into the BIOS key buffer, takes them back through interrupt 16h or directly,
 * and checks the codes given for key names. The high byte is the scan code and the low byte the
 * character: 0x1E61 is "a".
 */
#include "platform/pc/keyboard.h"

#include <gtest/gtest.h>

#include "platform/pc/keys.h"
#include "platform/pc/machine.h"

using namespace pc;

TEST(Keyboard, BufferHoldsFifteenKeysInOrder) {
    ResetMachine();
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(bios::PushKey(uint16_t(0x1E61 + i))) << i;
    EXPECT_FALSE(bios::PushKey(0x1C0D));  // full
    Regs r;
    r.set_ah(0x01);
    // AH=1 only peeks, so the loop below still gets 0x1E61 first. Flag 0x40 (zero) is clear while
    // a key waits.
    Intr(0x16, r);
    EXPECT_FALSE(r.flags & 0x40);
    EXPECT_EQ(r.ax, 0x1E61);
    for (int i = 0; i < 15; ++i) {
        Regs t;
        Intr(0x16, t);  // AH=0: take
        EXPECT_EQ(t.ax, 0x1E61 + i);
    }
    r.set_ah(0x01);
    Intr(0x16, r);
    EXPECT_TRUE(r.flags & 0x40);
    // The buffer pointers wrap around its end.
    for (int round = 0; round < 40; ++round) {
        // Forty rounds through fifteen places force their reuse.
        ASSERT_TRUE(bios::PushKey(0x3920));
        ASSERT_EQ(bios::TakeKey(), 0x3920);
    }
}

TEST(Keys, CodesOfAUsKeyboard) {
    struct Case {
        const char* name;
        uint16_t code;
    } cases[] = {
        {"a", 0x1E61},        {"A", 0x1E41},     {"1", 0x0231},     {"!", 0x0221},
        {"Enter", 0x1C0D},    {"Esc", 0x011B},   {"F1", 0x3B00},    {"F10", 0x4400},
        {"Left", 0x4B00},     {"?", 0x353F},     {"/", 0x352F},     {"Space", 0x3920},
        {"ShiftTab", 0x0F00}, {"nonsense", 0},   {"Alt+1", 0x7800}, {"Alt+5", 0x7C00},
        {"Alt+9", 0x8000},    {"Alt+0", 0x8100}, {"F11", 0x8500},   {"F12", 0x8600},
        {"F13", 0},           {"F0", 0},
    };
    // Names that are no key, such as F13, give 0.
    for (const Case& c : cases) EXPECT_EQ(keys::NamedCode(c.name), c.code) << c.name;
    EXPECT_EQ(keys::CtrlCode('c'), 0x2E03);
    EXPECT_EQ(keys::AltCode('v'), 0x2F00);
}
