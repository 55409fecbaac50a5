/*
 * Drives the emulated video BIOS as a DOS program would, through INT 10h and the console
 * functions, and compares three views of the result: the returned registers, the emulated memory
 * and the screen state published for the front end. The tests that need a machine start it through
 * Boot, which resets it and installs one adapter, and may boot several times in turn. The last
 * test boots nothing: it sets environment variables and checks the settings or the refusal made
 * from them.
 */
#include "platform/text/video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/pc/machine.h"
#include "platform/pc/screen.h"

namespace {

using text::Adapter;

// The reset comes first because InstallVideo leaves its state and its interrupt vector in the
// machine. A mode of -1 lets the adapter choose: 7 for the MDA, 3 for the others.
void Boot(Adapter a, int rows = 25, int mode = -1) {
    pc::ResetMachine();
    text::InstallVideo({a, rows, mode});
}

// Reads straight from video memory and assumes 80 columns, so it does not fit the 40-column modes.
// Row 1, column 1 is at offset 162.
uint8_t CharAt(int row, int col) {
    return pc::PeekB(text::TextSegment(), uint16_t((row * 80 + col) * 2));
}
uint8_t AttrAt(int row, int col) {
    return pc::PeekB(text::TextSegment(), uint16_t((row * 80 + col) * 2 + 1));
}

TEST(Video, AdapterAnswers) {
    struct Case {
        const char* name;
        Adapter adapter;
        uint8_t mode;
        bool combination;  // INT 10h 1Ah answers
        uint8_t code;      // its active display code
        bool egaInfo;      // INT 10h 12h BL=10h changes BH
        uint16_t segment;
    };
    const Case cases[] = {
        {"MDA", Adapter::Mda, 7, false, 0, false, 0xB000},
        {"CGA", Adapter::Cga, 3, false, 0, false, 0xB800},
        {"MCGA", Adapter::Mcga, 3, true, 0x0C, false, 0xB800},
        {"EGA", Adapter::Ega, 3, false, 0, true, 0xB800},
        {"VGA", Adapter::Vga, 3, true, 0x08, true, 0xB800},
    };
    for (const Case& c : cases) {
        Boot(c.adapter);
        pc::Regs r;
        r.ax = 0x0F00;
        pc::Intr(0x10, r);
        EXPECT_EQ(r.al(), c.mode) << c.name;
        EXPECT_EQ(r.ah(), 80) << c.name;
        // Cleared between calls, so that a leftover from one answer cannot pass for the next.
        r = {};
        r.ax = 0x1A00;
        pc::Intr(0x10, r);
        // An adapter without this call leaves AL at the 0 passed in; 1Ah in AL is the sign of
        // support.
        EXPECT_EQ(r.al() == 0x1A, c.combination) << c.name;
        if (c.combination) {
            EXPECT_EQ(r.bl(), c.code) << c.name;
        }
        r = {};
        r.ax = 0x1200;
        // BL=10h selects the call and BH=FFh is a marker: an answer replaces it with 0 or 1, and
        // no answer leaves it.
        r.bx = 0xFF10;
        pc::Intr(0x10, r);
        EXPECT_EQ(r.bh() != 0xFF, c.egaInfo) << c.name;
        EXPECT_EQ(text::TextSegment(), c.segment) << c.name;
        EXPECT_EQ(pc::screen().segment, c.segment) << c.name;
        EXPECT_EQ(pc::screen().kind, pc::Screen::Text) << c.name;
        EXPECT_EQ(pc::screen().mono, c.mode == 7) << c.name;
    }
}

TEST(Video, RowsAndModes) {
    Boot(Adapter::Vga, 50);
    // The BIOS keeps the number of rows minus one, so 50 rows read as 49.
    EXPECT_EQ(pc::PeekB(0x40, 0x84), 49);
    EXPECT_EQ(pc::screen().rows, 50);
    Boot(Adapter::Cga);
    EXPECT_EQ(pc::PeekB(0x40, 0x84), 0) << "a CGA BIOS does not keep the rows byte";
    EXPECT_EQ(pc::screen().rows, 25);
    // A graphics mode at start is no text screen; setting mode 3 brings one back, cleared.
    Boot(Adapter::Vga, 25, 0x12);
    EXPECT_EQ(pc::PeekB(0x40, 0x49), 0x12);
    EXPECT_EQ(pc::screen().kind, pc::Screen::None);
    pc::Regs r;
    r.ax = 0x0003;
    pc::Intr(0x10, r);
    EXPECT_EQ(pc::PeekB(0x40, 0x49), 3);
    EXPECT_EQ(pc::screen().kind, pc::Screen::Text);
    // The last cell of the screen, which shows that the clearing reached the end.
    EXPECT_EQ(CharAt(24, 79), ' ');
    EXPECT_EQ(AttrAt(24, 79), 0x07);
}

TEST(Video, CursorShapeAndPosition) {
    Boot(Adapter::Vga);
    pc::Regs r;
    r.ax = 0x0100;
    // CH=20h sets bit 5 of the start line, which hides the cursor.
    r.cx = 0x2000;
    pc::Intr(0x10, r);
    EXPECT_TRUE(pc::screen().cursorHidden);
    r = {};
    r.ax = 0x0200;
    // DH is the row and DL the column: 0Ah and 05h, so 10 and 5.
    r.dx = 0x0A05;
    pc::Intr(0x10, r);
    r = {};
    r.ax = 0x0300;
    pc::Intr(0x10, r);
    EXPECT_EQ(r.cx, 0x2000);
    EXPECT_EQ(r.dx, 0x0A05);
    EXPECT_EQ(pc::screen().cursorRow, 10);
    EXPECT_EQ(pc::screen().cursorCol, 5);
}

TEST(Video, ScrollKeepsOutsideOfWindow) {
    struct Case {
        const char* name;
        uint8_t fn;
        char row3, row5, row6;  // column 11 after scrolling rows 3..6, columns 10..20 by one
    };
    // Scrolling up, row 3 takes E from row 4 and row 5 takes G from row 6. Scrolling down, row 3
    // becomes blank and row 5 takes E from row 4.
    const Case cases[] = {{"up", 0x06, 'E', 'G', 'F'}, {"down", 0x07, ' ', 'E', 'F'}};
    for (const Case& c : cases) {
        Boot(Adapter::Vga);
        // Fills each row with its own letter, A for row 0 and D for row 3, so a letter tells which
        // row it came from.
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col)
                pc::PokeW(0xB800, uint16_t((row * 80 + col) * 2), uint16_t(0x0700 | ('A' + row)));
        pc::Regs r;
        r.ax = uint16_t(c.fn << 8 | 1);
        r.bx = 0x7000;
        // The window's corners: CX=030Ah is row 3, column 10, and DX=0614h is row 6, column 20.
        r.cx = 0x030A;
        r.dx = 0x0614;
        pc::Intr(0x10, r);
        EXPECT_EQ(CharAt(3, 11), c.row3) << c.name;
        EXPECT_EQ(CharAt(5, 11), c.row5) << c.name;
        EXPECT_EQ(CharAt(6, 11), c.fn == 0x06 ? ' ' : 'F') << c.name;
        EXPECT_EQ(AttrAt(c.fn == 0x06 ? 6 : 3, 11), 0x70) << c.name;
        EXPECT_EQ(CharAt(3, 9), 'D') << c.name << ": left of the window";
        EXPECT_EQ(CharAt(3, 21), 'D') << c.name << ": right of the window";
        EXPECT_EQ(CharAt(7, 11), 'H') << c.name << ": below the window";
    }
}

TEST(Video, ConsoleWrapsAndScrolls) {
    Boot(Adapter::Vga);
    text::ConsoleClear(0x0F);
    text::ConsoleWrite("ab\r\ncd", 0x0F);
    EXPECT_EQ(CharAt(0, 0), 'a');
    EXPECT_EQ(CharAt(1, 1), 'd');
    EXPECT_EQ(AttrAt(1, 1), 0x0F);
    // The cursor starts on row 1. The first 23 line feeds take it to row 24, and the last one
    // scrolls once, which moves "cd" from row 1 to row 0.
    for (int i = 0; i < 24; ++i) text::ConsoleWrite("\r\n", 0x0F);
    EXPECT_EQ(CharAt(0, 0), 'c') << "the first line scrolled away";
    EXPECT_EQ(pc::screen().cursorRow, 24);
}

TEST(Video, SettingsComeFromTheEnvironment) {
    struct Case {
        const char* adapter;  // ZINE_ADAPTER, ZINE_ROWS, ZINE_VIDEO_MODE; "" leaves one unset
        const char* rows;
        const char* mode;
        bool good;
        text::VideoSettings want;  // when good
        const char* refusal;       // when not
    };
    const Case cases[] = {
        {"", "", "", true, {Adapter::Vga, 25, -1}, ""},
        {"MCGA", "", "0x13", true, {Adapter::Mcga, 25, 0x13}, ""},
        {"ega", "43", "7", true, {Adapter::Ega, 43, 7}, ""},
        {"hercules",
         "",
         "",
         false,
         {},
         "ZINE_ADAPTER must be mda, cga, mcga, ega or vga, not \"hercules\""},
        {"cga",
         "50",
         "",
         false,
         {},
         "ZINE_ROWS must be 25, 43 or 50 (43 and 50 with ZINE_ADAPTER ega or vga), not \"50\""},
        {"",
         "",
         "0x14",
         false,
         {},
         "ZINE_VIDEO_MODE must be a BIOS video mode from 0 to 0x13, not \"0x14\""},
    };
    for (const Case& c : cases) {
        // An empty string counts as unset for the settings, so the variables need no separate
        // unsetenv for each case.
        setenv("ZINE_ADAPTER", c.adapter, 1);
        setenv("ZINE_ROWS", c.rows, 1);
        setenv("ZINE_VIDEO_MODE", c.mode, 1);
        text::VideoSettings s;
        std::string error;
        std::string name = std::string(c.adapter) + "/" + c.rows + "/" + c.mode;
        ASSERT_EQ(text::ReadVideoSettings(s, error), c.good) << name;
        if (c.good) {
            EXPECT_EQ(s.adapter, c.want.adapter) << name;
            EXPECT_EQ(s.rows, c.want.rows) << name;
            EXPECT_EQ(s.startMode, c.want.startMode) << name;
        } else {
            EXPECT_EQ(error, c.refusal) << name;
        }
    }
    unsetenv("ZINE_ADAPTER");
    unsetenv("ZINE_ROWS");
    unsetenv("ZINE_VIDEO_MODE");
}

}  // namespace
