// Keys of the page: each press as the DOM reports it gives the BIOS code the
// window and the automation script give for the same key.
#include "platform/front/web/page_keys.h"

#include <gtest/gtest.h>

#include "platform/pc/keys.h"

using front::page::BiosCodeOf;
using front::page::KeyPress;

TEST(PageKeys, DomKeysGiveTheSharedBiosCodes) {
    struct Case {
        const char* name;
        // Braces fill key, code, shift, ctrl, alt in that order; modifiers left out are false, so
        // {"c", "KeyC", false, true} is Ctrl+C.
        KeyPress press;
        // Scan code in the high byte, character in the low one: 0x1E61 is key 1E with 'a' (0x61),
        // and Shift changes just the low byte, to 0x41.
        uint16_t want;
    } cases[] = {
        {"letter", {"a", "KeyA"}, 0x1E61},
        {"capital", {"A", "KeyA", true}, 0x1E41},
        {"digit", {"7", "Digit7"}, 0x0837},
        {"shifted punctuation", {"?", "Slash", true}, 0x353F},
        {"space", {" ", "Space"}, 0x3920},
        {"enter", {"Enter", "Enter"}, 0x1C0D},
        {"keypad enter", {"Enter", "NumpadEnter"}, 0x1C0D},
        {"escape", {"Escape", "Escape"}, 0x011B},
        {"backspace", {"Backspace", "Backspace"}, 0x0E08},
        {"tab", {"Tab", "Tab"}, 0x0F09},
        {"shift tab", {"Tab", "Tab", true}, 0x0F00},
        {"cursor up", {"ArrowUp", "ArrowUp"}, 0x4800},
        {"keypad without num lock", {"ArrowLeft", "Numpad4"}, 0x4B00},
        {"page down", {"PageDown", "PageDown"}, 0x5100},
        {"delete", {"Delete", "Delete"}, 0x5300},
        {"insert", {"Insert", "Insert"}, 0x5200},
        {"F1", {"F1", "F1"}, 0x3B00},
        {"F10", {"F10", "F10"}, 0x4400},
        {"F11", {"F11", "F11"}, 0x8500},
        {"ctrl letter", {"c", "KeyC", false, true}, 0x2E03},
        {"ctrl on another layout", {"j", "KeyC", false, true}, 0x2E03},
        {"alt letter", {"x", "KeyX", false, false, true}, 0x2D00},
        {"alt letter the system changed", {"\xe2\x89\x88", "KeyX", false, false, true}, 0},
        {"alt digit", {"1", "Digit1", false, false, true}, 0x7800},
        {"lone shift", {"Shift", "ShiftLeft", true}, 0},
        {"character beyond ASCII", {"\xc3\xa9", "Digit2"}, 0},
        {"dead key", {"Dead", "BracketLeft"}, 0},
    };
    // With Ctrl or Alt the physical key decides: "j" with code KeyC gives 0x2E03, Ctrl+C. That
    // holds only while `key` is a single ASCII byte; the three-byte character on KeyX is turned
    // away by its length before its code is looked at, so it gives 0.
    for (const Case& c : cases) EXPECT_EQ(BiosCodeOf(c.press), c.want) << c.name;
}

TEST(PageKeys, NamedKeysAgreeWithTheScriptTable) {
    // Every key the automation script can name comes out of the page the same.
    struct Case {
        const char* dom;
        const char* script;
    } cases[] = {
        {"Enter", "Enter"},      {"Escape", "Esc"}, {"Backspace", "Backspace"},
        {"Delete", "Del"},       {"Insert", "Ins"}, {"ArrowDown", "Down"},
        {"ArrowRight", "Right"}, {"Home", "Home"},  {"End", "End"},
        {"PageUp", "PgUp"},      {"F5", "F5"},      {"Tab", "Tab"},
    };
    // The DOM name stands in for `code` too, which is harmless because named keys are matched on
    // `key` before `code` is read. With no Shift held, Tab takes its plain form.
    for (const Case& c : cases)
        EXPECT_EQ(BiosCodeOf(KeyPress{c.dom, c.dom}), pc::keys::NamedCode(c.script)) << c.dom;
}

TEST(PageKeys, ShiftFlagsKeepTheLockBits) {
    // 0x90 is kept and Shift, Ctrl and Alt add 0x02, 0x04 and 0x08, which makes 0x9E.
    EXPECT_EQ(front::page::ShiftFlagsFor(true, true, true, 0x90), 0x9E);
    // From 0xFF only 0x90 survives: the old modifier bits go, and so do 0x20 and 0x40, the Num
    // Lock and Caps Lock bits.
    EXPECT_EQ(front::page::ShiftFlagsFor(false, false, false, 0xFF), 0x90);
}
