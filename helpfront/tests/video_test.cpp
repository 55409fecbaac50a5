// Display detection, the direct-video cell operations and the screen kit.
#include <gtest/gtest.h>

#include "helpfront/direct_video.h"
#include "helpfront/help_main.h"
#include "helpfront/screen_kit.h"
#include "helpfront/tests/test_support.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/test_hooks.h"

namespace {

using namespace helpfront;
using helptest::At;
using helptest::Ch;
using text::Adapter;

// Goes through the adapters with their row counts and starting modes. A text mode that fits the
// adapter is kept, graphics modes 4 and 0x12 are changed to 3, and mode 7 counts as mono with
// segment 0xB000 even on EGA and VGA.
TEST(DetectDisplay, EveryAdapterAnswer) {
    struct Case {
        const char* name;
        text::VideoSettings video;
        uint8_t kind;
        uint16_t segment;
        uint8_t rows;
        uint8_t modeAfter;
    };
    const Case cases[] = {
        {"MDA in mode 7", {Adapter::Mda, 25, -1}, AdapterMono, 0xB000, 25, 7},
        {"CGA", {Adapter::Cga, 25, -1}, AdapterCga, 0xB800, 25, 3},
        {"CGA in mode 2 stays", {Adapter::Cga, 25, 2}, AdapterCga, 0xB800, 25, 2},
        {"CGA in graphics mode 4 goes to 3", {Adapter::Cga, 25, 4}, AdapterCga, 0xB800, 25, 3},
        {"MCGA", {Adapter::Mcga, 25, -1}, AdapterMcga, 0xB800, 25, 3},
        {"EGA", {Adapter::Ega, 25, -1}, AdapterEga, 0xB800, 25, 3},
        {"EGA 43 rows", {Adapter::Ega, 43, -1}, AdapterEga, 0xB800, 43, 3},
        {"EGA in mode 7 is mono", {Adapter::Ega, 25, 7}, AdapterMono, 0xB000, 25, 7},
        {"VGA", {Adapter::Vga, 25, -1}, AdapterVga, 0xB800, 25, 3},
        {"VGA 50 rows", {Adapter::Vga, 50, -1}, AdapterVga, 0xB800, 50, 3},
        {"VGA in mode 0x12 goes to 3", {Adapter::Vga, 25, 0x12}, AdapterVga, 0xB800, 25, 3},
        {"VGA in mode 7 is mono", {Adapter::Vga, 25, 7}, AdapterMono, 0xB000, 25, 7},
    };
    for (const Case& c : cases) {
        // The adapter is chosen at boot, so each case needs its own Boot before DetectDisplay
        // looks at the machine.
        helptest::Boot(kWhirlBuild, c.video);
        DetectDisplay();
        EXPECT_EQ(Screen.AdapterKind, c.kind) << c.name;
        EXPECT_EQ(Screen.VideoSegment, c.segment) << c.name;
        EXPECT_EQ(Screen.ScreenRows, c.rows) << c.name;
        EXPECT_EQ(Screen.ScreenCols, 80) << c.name;
        // Byte 0x49 of the BIOS data area at segment 0x40 holds the current video mode, so this
        // shows whether detection switched it.
        EXPECT_EQ(pc::PeekB(0x40, 0x49), c.modeAfter) << c.name;
        // Writes land in that segment.
        VidWrite(2, 3, 0x1F, "X");
        // A cell takes two bytes, character then attribute. Row 2, column 3 is cell 1 * 80 + 2 =
        // 82, so the character is at offset 164 and the attribute at 165.
        EXPECT_EQ(pc::PeekB(c.segment, (1 * 80 + 2) * 2), 'X') << c.name;
        EXPECT_EQ(pc::PeekB(c.segment, (1 * 80 + 2) * 2 + 1), 0x1F) << c.name;
    }
}

// DetectDisplay has to run before the cell operations, since it sets the segment and the screen
// size in Screen.
class Cells : public ::testing::Test {
  protected:
    void SetUp() override {
        helptest::Boot();
        DetectDisplay();
    }
};

// The start column is the first column plus half the free width, rounded down. Columns 20 to 59
// are 40 wide; 23 characters leave 17 free, 8 of them go to the left, and the text starts at 28.
TEST_F(Cells, WriteCenteredPlacesTheOddColumnOnTheRight) {
    struct Case {
        const char* name;
        uint8_t first, last;
        std::string text;
        int startCol;
    };
    const Case cases[] = {
        {"usage title example", 20, 59, std::string(23, 'u'), 28},
        {"even free width", 1, 10, "ab", 5},
        {"odd free width", 1, 10, "abc", 4},
        {"odd free width, odd span", 1, 9, "ab", 4},
        {"fills the span", 5, 8, "wxyz", 5},
    };
    for (const Case& c : cases) {
        // The dots make a cell written too far left or right visible, also when the text fills its
        // span.
        VidFill(1, 1, 1, 80, 0x07, '.');
        VidWriteCentered(1, c.first, c.last, 0x07, c.text);
        EXPECT_EQ(Ch(1, c.startCol - 1), '.') << c.name;
        EXPECT_EQ(Ch(1, c.startCol), uint8_t(c.text[0])) << c.name;
        int end = c.startCol + int(c.text.size()) - 1;
        EXPECT_EQ(Ch(1, end + 1), '.') << c.name;
        // The extra column of an odd free width is on the right.
        EXPECT_GE(c.last - end, c.startCol - c.first) << c.name;
    }
}

// Counts of 0 write nothing, and neither do 128 rows or 200 columns, which are negative when read
// as signed bytes.
TEST_F(Cells, FillsAndKeepAttr) {
    VidFill(1, 1, 25, 80, 0x07, '.');
    struct Case {
        const char* name;
        uint8_t rows, cols;
        bool writes;
    };
    const Case cases[] = {{"0 columns", 1, 0, false},  {"0 rows", 0, 1, false},
                          {"128 rows", 128, 1, false}, {"200 columns", 1, 200, false},
                          {"1 by 1", 1, 1, true},      {"1 by 2", 1, 2, true}};
    for (const Case& c : cases) {
        // Clears the mark of the case before, so that a '#' found afterwards comes from this
        // case's fill.
        VidFill(5, 5, 1, 1, 0x07, '.');
        VidFill(5, 5, c.rows, c.cols, 0x1E, '#');
        EXPECT_EQ(Ch(5, 5) == '#', c.writes) << c.name;
    }
    // KeepAttr changes only the characters; VidFillAttr with it does nothing.
    VidFill(10, 10, 2, 3, 0x4F, 'a');
    VidFill(10, 10, 2, 3, KeepAttr, 'b');
    EXPECT_EQ(Ch(11, 12), 'b');
    EXPECT_EQ(At(11, 12), 0x4F);
    VidFillAttr(10, 10, 2, 3, KeepAttr);
    EXPECT_EQ(At(10, 10), 0x4F);
    VidFillAttr(10, 10, 2, 3, 0x70);
    EXPECT_EQ(At(11, 12), 0x70);
    EXPECT_EQ(Ch(11, 12), 'b');
    // The block covers columns 10 to 12, so column 13 still has the attribute of the first fill.
    EXPECT_EQ(At(11, 13), 0x07);
    VidWrite(12, 1, KeepAttr, "kk");
    EXPECT_EQ(Ch(12, 2), 'k');
    EXPECT_EQ(At(12, 2), 0x07);
    // A write past the end of a row goes on in the next one.
    VidWrite(13, 79, 0x07, "xyz");
    // Columns 79 and 80 of row 13 take x and y, which leaves z for column 1 of row 14.
    EXPECT_EQ(Ch(14, 1), 'z');
}

// A saved block may be restored partly or wholly off the screen, which is why the row and column
// are signed. Only the part inside 25 rows by 80 columns may appear: at column -1 the four columns
// are -1, 0, 1 and 2, so just the last two show.
TEST_F(Cells, SaveAndRestoreClipped) {
    VidFill(1, 1, 25, 80, 0x07, '.');
    VidFill(1, 1, 3, 4, 0x1F, 'S');  // the block saved: 3 rows x 4 columns of S
    SavedBlock block;
    VidSave(1, 1, 3, 4, block);
    // Two bytes of size, columns first and then rows, come before 12 cells of two bytes each: 26
    // in all.
    ASSERT_EQ(block.size(), 2u + 3 * 4 * 2);
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[1], 3);
    struct Case {
        const char* name;
        int16_t row, col;
        int firstRow, lastRow, firstCol, lastCol;  // where S shows afterwards; 0 rows: nowhere
    };
    const Case cases[] = {
        {"inside", 10, 10, 10, 12, 10, 13},
        {"left of the screen by two", 10, -1, 10, 12, 1, 2},
        {"above the screen by one", 0, 20, 1, 2, 20, 23},
        {"cut at the right edge", 10, 78, 10, 12, 78, 80},
        {"cut at the bottom", 24, 30, 24, 25, 30, 33},
        {"wholly left", 10, -3, 0, 0, 0, 0},
        {"wholly above", -2, 10, 0, 0, 0, 0},
        {"past the last column", 10, 81, 0, 0, 0, 0},
        {"past the last row", 26, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VidFill(1, 1, 25, 80, 0x07, '.');
        VidRestore(c.row, c.col, block);
        int count = 0;
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col)
                if (Ch(r, col) == 'S') {
                    ++count;
                    EXPECT_TRUE(r >= c.firstRow && r <= c.lastRow && col >= c.firstCol &&
                                col <= c.lastCol)
                        << c.name << " at " << r << "," << col;
                    EXPECT_EQ(At(r, col), 0x1F) << c.name;
                }
        // The loop proves that no S lies outside the rectangle, and the count that none is missing
        // inside it. Left of the screen by two gives 3 rows by 2 columns, so 6.
        int expected = c.firstRow ? (c.lastRow - c.firstRow + 1) * (c.lastCol - c.firstCol + 1) : 0;
        EXPECT_EQ(count, expected) << c.name;
    }
    // Rows past 80 columns do not wrap into the next row.
    VidFill(1, 1, 25, 80, 0x07, '.');
    // Here the block has two columns too many. Unlike VidWrite, the restore has to drop them, or
    // they would land at the start of row 11.
    VidRestore(10, 79, block);
    EXPECT_EQ(Ch(11, 1), '.');
}

// The panel has 19 rows and 50 columns from row 3, column 15, so its last row is 21 and its last
// column 64. Left and top edges are bright white and right and bottom ones dark grey, as if lit
// from the top left. The shadow is set off down and to the right, so the cells at row 3, column 66
// and row 22, column 16 keep the background's attribute.
TEST_F(Cells, PanelLitFromTopLeftWithShadow) {
    SetColorRoles();
    VidFill(1, 1, 25, 80, 0x07, ' ');
    DrawPanel(3, 15, 19, 50, 2);
    struct Case {
        const char* name;
        int row, col;
        uint8_t ch, attr;
    };
    const Case cases[] = {
        {"left edge", 3, 15, 0xDB, 0x0F},
        {"left edge bottom", 21, 15, 0xDB, 0x0F},
        {"right edge", 10, 64, 0xDB, 0x08},
        {"top edge", 3, 16, 0xDF, 0x7F},
        {"top edge end", 3, 63, 0xDF, 0x7F},
        {"bottom edge", 21, 40, 0xDC, 0x78},
        {"inside", 10, 40, 0x20, 0x78},
        {"shadow right", 10, 66, 0x20, 0x08},
        {"shadow below", 22, 20, 0x20, 0x08},
        {"no shadow above-right", 3, 66, 0x20, 0x07},
        {"no shadow left of it", 22, 16, 0x20, 0x07},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ch(c.row, c.col), c.ch) << c.name;
        EXPECT_EQ(At(c.row, c.col), c.attr) << c.name;
    }
}

// CenterText also puts the odd blank on the right: "abc" in 8 leaves 5, split 2 and 3. Text wider
// than the field is cut at its end, and width 0 gives an empty string.
TEST(Strings, CenterUpperFill) {
    struct Case {
        std::string src;
        int width;
        std::string out;
    };
    const Case cases[] = {{"abc", 8, "  abc   "}, {"ab", 8, "   ab   "}, {"", 3, "   "},
                          {"abcdef", 4, "abcd"},  {"abcd", 4, "abcd"},   {"abc", 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CenterText(c.src, ' ', c.width), c.out) << c.src << "/" << c.width;
    // Letters outside ASCII, here the byte 0xE4, pass through unchanged.
    EXPECT_EQ(UpperText("/tovu -m1\xE4"), "/TOVU -M1\xE4");
    EXPECT_EQ(FillText('-', 3), "---");
    EXPECT_EQ(FillText('-', 0), "");
}

// A message closes on Space, Enter, Esc, F1 or a letter, while a yes/no question takes only y, n,
// Esc and F1 of the keys tried, all but y meaning no. Each key refused must beep once and leave
// the prompt waiting.
TEST(Prompts, KeysAcceptedAndBeeps) {
    struct Case {
        const char* name;
        bool yesNo;
        const char* keys;  // the keys pressed, the last one accepted
        int beeps;
        bool answer;
    };
    const Case cases[] = {
        {"message: Space", false, "Space", 0, false},
        {"message: Enter", false, "Enter", 0, false},
        {"message: Esc", false, "Esc", 0, false},
        {"message: letter", false, "q", 0, false},
        {"message: F1", false, "F1", 0, false},
        {"message: arrows and F2 beep", false, "Up F2 Down x", 3, false},
        {"yes/no: y", true, "y", 0, true},
        {"yes/no: Y", true, "Y", 0, true},
        {"yes/no: n", true, "n", 0, false},
        {"yes/no: Esc", true, "Esc", 0, false},
        {"yes/no: F1 answers no", true, "F1", 0, false},
        {"yes/no: others beep", true, "a Enter Space y", 3, true},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        DetectDisplay();
        SetColorRoles();
        VidFill(1, 1, 25, 80, 0x07, '.');
        // If the prompt refuses the last key too, the script runs out and ScriptDone leaves the
        // test as an uncaught exception, so the case fails instead of hanging.
        helptest::Drive(std::string("key ") + c.keys + "\nwait 10\n");
        bool answer = false;
        if (c.yesNo)
            answer = AskYesNo("Paper out or printer not ready.", "Try again?");
        else
            ShowMessage("Unable to read help text.");
        EXPECT_EQ(answer, c.answer) << c.name;
        int beeps = 0;
        // Only log entries at 200 Hz are counted as beeps; other entries in the speaker log are
        // passed over.
        for (auto& e : pc::speaker::Log())
            if (e.hz == 200) ++beeps;
        EXPECT_EQ(beeps, c.beeps) << c.name;
        EXPECT_EQ(Ch(9, 9), '.') << c.name << ": the screen is restored";
    }
    // Silent mode: a wrong key makes no sound.
    helptest::Boot();
    DetectDisplay();
    // Set after Boot, which resets the help front-end's state. Up and Down are refused, as in the
    // table above, and Space then closes the message.
    Settings.SilentMode = true;
    helptest::Drive("key Up Down Space\nwait 10\n");
    ShowMessage("x");
    EXPECT_TRUE(pc::speaker::Log().empty());
}

// A BIOS key word has the scan code in its high byte and the character in its low byte: 0x1C0D is
// scan 28, character 13. GetKey makes keypad Enter equal to Enter, turns the 0xE0 character of a
// grey arrow into 0, and reports Shift+Tab as 201 to tell it from Tab's 15.
TEST(Prompts, GetKeyAdjustments) {
    struct Case {
        const char* name;
        uint16_t bios;
        uint8_t ch;
        uint16_t scan;
    };
    const Case cases[] = {
        {"Enter", 0x1C0D, 13, 28},       {"keypad Enter", 0xE00D, 13, 28},
        {"grey arrow", 0x48E0, 0, 0x48}, {"Shift+Tab", 0x0F00, 0, 201},
        {"Tab", 0x0F09, 9, 15},          {"letter", 0x1E61, 'a', 0x1E},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        // Boot has detached the front end, so the key is put in directly, and before GetKey asks
        // for it.
        pc::bios::PushKey(c.bios);
        uint8_t ch;
        uint16_t scan;
        GetKey(ch, scan);
        EXPECT_EQ(ch, c.ch) << c.name;
        EXPECT_EQ(scan, c.scan) << c.name;
    }
}

}  // namespace
