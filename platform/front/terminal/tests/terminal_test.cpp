/*
 * Checks two pure functions of the terminal front end from tables of input and expected output, so
 * no terminal is needed and curses is never started. One test turns curses key numbers and plain
 * characters into BIOS key codes; the other turns a text attribute into the escape sequence that
 * shows it, in colour or as a monochrome adapter would. Curses serves here only for its key
 * constants.
 */
#ifndef NCURSES_WIDECHAR
// Has to be defined before curses.h is included, since the header reads it to decide which
// wide-character declarations to offer.
#define NCURSES_WIDECHAR 1
#endif
#include "platform/front/terminal/terminal.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

namespace {

TEST(TerminalKeys, CursesKeysBecomeBiosCodes) {
    struct Case {
        const char* name;
        int key;
        uint16_t code;
    };
    // The high byte is the scan code, the low byte the character: y and Y share scan code 0x15 and
    // differ only in 0x79 and 0x59. Keys without a character have a low byte of 0.
    const Case cases[] = {
        {"F1", KEY_F(1), 0x3B00},
        {"F5", KEY_F(5), 0x3F00},
        {"F10", KEY_F(10), 0x4400},
        {"Up", KEY_UP, 0x4800},
        {"Down", KEY_DOWN, 0x5000},
        {"Left", KEY_LEFT, 0x4B00},
        {"Right", KEY_RIGHT, 0x4D00},
        {"Home", KEY_HOME, 0x4700},
        {"End", KEY_END, 0x4F00},
        {"PgUp", KEY_PPAGE, 0x4900},
        {"PgDn", KEY_NPAGE, 0x5100},
        {"Shift+Tab", KEY_BTAB, 0x0F00},
        {"Enter", '\r', 0x1C0D},
        {"Enter as LF", '\n', 0x1C0D},
        {"keypad Enter", KEY_ENTER, 0x1C0D},
        {"Esc", 27, 0x011B},
        {"Tab", '\t', 0x0F09},
        {"Space", ' ', 0x3920},
        {"y", 'y', 0x1579},
        {"Y", 'Y', 0x1559},
        {"Ctrl+C", 3, 0x2E03},
        {"Backspace", KEY_BACKSPACE, 0x0E08},
        {"mouse event", KEY_MOUSE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(front::BiosCodeOfCursesKey(c.key), c.code) << c.name;
}

// What terminals send for keys, read whatever TERM says (the sequence
// after ESC).
TEST(TerminalColors, AttributesAsColorAndMonochrome) {
    struct Case {
        const char* name;
        uint8_t attr;
        bool mono;
        const char* sgr;
    };
    // The PC and SGR number colours differently: 0x1E has background 1, blue, which is SGR 44, and
    // foreground 14, yellow, which is 93. In 0x87 the top bit becomes blink (5), leaving
    // background 0.
    const Case cases[] = {
        {"white on red", 0x4F, false, "\x1b[0;97;41m"},
        {"yellow on blue", 0x1E, false, "\x1b[0;93;44m"},
        {"black on grey", 0x70, false, "\x1b[0;30;47m"},
        {"dark grey on black", 0x08, false, "\x1b[0;90;40m"},
        {"blinking", 0x87, false, "\x1b[0;5;37;40m"},
        {"mono normal", 0x07, true, "\x1b[0;37;40m"},
        {"mono bright", 0x0F, true, "\x1b[0;97;40m"},
        {"mono reverse", 0x70, true, "\x1b[0;30;47m"},
        {"mono underline", 0x01, true, "\x1b[0;4;37;40m"},
        {"mono invisible", 0x00, true, "\x1b[0;30;40m"},
        {"mono: colour bits do not show", 0x1E, true, "\x1b[0;97;40m"},
    };
    for (const Case& c : cases) EXPECT_EQ(front::AttributeSgr(c.attr, c.mono), c.sgr) << c.name;
}

}  // namespace
