// The keys terminals send as escape sequences, and where each sequence ends.
#include "platform/front/common/escape_keys.h"

#include <gtest/gtest.h>

#include <string>

// Several terminals send different bytes for one key, so many rows share a code. A modifier
// parameter is dropped: Ctrl+Home gives the plain Home code, 0x4700.
TEST(EscapeKeys, CommonSequencesBecomeBiosCodes) {
    struct Case {
        const char* name;
        // Without the leading ESC, which the function does not expect.
        const char* seq;
        uint16_t code;
    };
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

// A length of 0 means the sequence is not complete yet and more bytes are needed; otherwise it
// counts the bytes after ESC that belong to it.
TEST(EscapeKeys, SequencesEndWhereTheyEnd) {
    struct Case {
        const char* name;
        std::string after;  // what came after ESC
        size_t length;
    };
    // Bytes past the end stay for the next read: in "[1;5Hx" the H closes the sequence at 5 and x
    // is left over. A control byte is not counted either, so "[1\r" gives 2. The second bracket of
    // "[[A" must not be taken as a final byte, or the A would be read as typed text. The last row
    // offers 31 bytes without an end and is cut at 16.
    const Case cases[] = {
        {"a letter after O", "OPx", 2},
        {"O alone is unfinished", "O", 0},
        {"CSI with parameters", "[1;5Hx", 5},
        {"CSI unfinished", "[15", 0},
        {"linux F-key", "[[Ax", 3},
        {"linux F-key unfinished", "[[", 0},
        {"a control byte ends it", "[1\r", 2},
        {"a mouse report's head", "[<0;10;5M", 9},
        {"cut at 16 bytes", "[" + std::string(30, '1'), 16},
    };
    for (const Case& c : cases) EXPECT_EQ(front::EscapeSequenceLength(c.after), c.length) << c.name;
}
