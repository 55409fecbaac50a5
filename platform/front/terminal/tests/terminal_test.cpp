/*
 * Checks the terminal front end's conversions against tables: curses keys and escape sequences to
 * BIOS codes, and screen attributes to SGR strings. A last test runs the speaker's square wave
 * through two buffers sharing one phase. No test constructs a TerminalFront or starts curses, so
 * the conversions are exercised without a terminal.
 */
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/front/terminal/terminal.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include "platform/front/terminal/speaker_audio.h"

namespace {

TEST(TerminalKeys, CursesKeysBecomeBiosCodes) {
    struct Case {
        const char* name;
        int key;
        uint16_t code;
    };
    // F5 is 0x3B + 4 = 0x3F, shifted to 0x3F00. Enter, Tab and LF also lie in the control range 1
    // to 26, so the switch must match them before that range turns 3 into Ctrl+C.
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
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it.
    for (const Case& c : cases) EXPECT_EQ(front::BiosCodeOfCursesKey(c.key), c.code) << c.name;
}

// What terminals send for keys, read whatever TERM says (the sequence
// after ESC).
TEST(TerminalKeys, CommonEscapeSequencesBecomeBiosCodes) {
    struct Case {
        const char* name;
        const char* seq;
        uint16_t code;
    };
    // In "[1;5H" the parameters are only checked for digits and semicolons; the final H decides,
    // so Ctrl+Home arrives as plain Home. "[1;2c" passes the same check but ends in a letter with
    // no key.
    const Case cases[] = {
        {"Home, VT220 (tmux, screen, linux)", "[1~", 0x4700},
        {"End, VT220", "[4~", 0x4F00},
        {"Home, xterm", "[H", 0x4700},
        {"End, xterm", "[F", 0x4F00},
        {"Home, application mode", "OH", 0x4700},
        {"End, application mode", "OF", 0x4F00},
        {"Home, rxvt", "[7~", 0x4700},
        {"End, rxvt", "[8~", 0x4F00},
        {"Ctrl+Home", "[1;5H", 0x4700},
        {"Ins", "[2~", 0x5200},
        {"Del", "[3~", 0x5300},
        {"PgUp", "[5~", 0x4900},
        {"PgDn", "[6~", 0x5100},
        {"Up", "[A", 0x4800},
        {"Left, application mode", "OD", 0x4B00},
        {"F1, xterm", "OP", 0x3B00},
        {"F4, xterm", "OS", 0x3E00},
        {"F1, rxvt", "[11~", 0x3B00},
        {"F1, linux", "[[A", 0x3B00},
        {"F5, linux", "[[E", 0x3F00},
        {"F5", "[15~", 0x3F00},
        {"F6", "[17~", 0x4000},
        {"F10", "[21~", 0x4400},
        {"F11", "[23~", 0x8500},
        {"F12", "[24~", 0x8600},
        {"Shift+Tab", "[Z", 0x0F00},
        {"keypad Enter", "OM", 0x1C0D},
        {"no key: F13", "[25~", 0},
        {"no key: a colour report", "[1;2c", 0},
        {"no key: ESC [ alone", "[", 0},
        {"no key: Alt+O", "O", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(front::BiosCodeOfEscapeSequence(c.seq), c.code) << c.name;
}

TEST(TerminalColors, AttributesAsColorAndMonochrome) {
    struct Case {
        const char* name;
        uint8_t attr;
        bool mono;
        const char* sgr;
    };
    // 0x4F splits into foreground 15 and background 4: 90 + 7 gives 97, and PC red 4 is ANSI 1,
    // giving 41. In mono, 0x1E keeps only its bright bit, hence 97 on 40.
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

namespace {

TEST(TerminalSpeaker, SquareWaveKeepsItsPhaseAcrossBuffers) {
    // 200 Hz at 48 kHz: 240 samples a period, half of them high.
    int16_t buf[480];
    uint32_t phase = 0;
    // The split at sample 100 falls inside the first high half. A phase restarted there would
    // still give three flips, but would leave sample 180 high.
    front::SquareSamples(buf, 100, 200, 48000, phase);
    front::SquareSamples(buf + 100, 380, 200, 48000, phase);
    int high = 0, flips = 0;
    for (int i = 0; i < 480; ++i) {
        high += buf[i] > 0;
        if (i && (buf[i] > 0) != (buf[i - 1] > 0)) ++flips;
    }
    EXPECT_NEAR(high, 240, 1);
    // Two full periods change sign near samples 120, 240 and 360.
    EXPECT_EQ(flips, 3);
    // Samples 60, 180 and 300 sit mid-half, well away from the edges.
    EXPECT_GT(buf[60], 0);
    EXPECT_LT(buf[180], 0);
    EXPECT_GT(buf[300], 0);
    // The buffer still holds the tone, so zeros show that silence is really written.
    front::SquareSamples(buf, 10, 0, 48000, phase);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], 0) << "silence at 0 Hz";
}

}  // namespace
