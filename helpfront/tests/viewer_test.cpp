// The viewer on the 80x25 cells: run with a script of keys until the
// script runs out, then the screen is checked as the user would see it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "helpfront/direct_video.h"
#include "helpfront/help_main.h"
#include "helpfront/help_viewer.h"
#include "helpfront/runtime.h"
#include "helpfront/tests/test_support.h"
#include "platform/pc/test_hooks.h"
#include "tests/support/support.h"

namespace {

using helptest::At;
using helptest::Ch;
using helptest::Row;
using helptest::TempDir;
using helptest::View;

// The text of a screen row between two columns.
std::string Cells(int row, int first, int last) {
    // Both columns are 1-based and inclusive: Cells(3, 75, 78) takes 78 - 75 + 1 = 4 bytes from
    // index 74. Row gives 80 characters, so a first column beyond 81 makes substr throw.
    return Row(row).substr(size_t(first - 1), size_t(last - first + 1));
}

// The text line shown on a text row, without its leading space and trailing blanks.
std::string Shown(int row) {
    // Column 12 holds the leading space, which leaves 65 columns, 13 to 77. Blanks at the end are
    // cut but those at the start stay, so centred text such as the end mark has to be read with
    // Cells instead.
    std::string s = Cells(row, 13, 77);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Keys pressed one after another with a pause between them, so a beep's
// delay does not let the next key fall into the type-ahead flush.
std::string K(const std::string& names) {
    std::string script, name;
    // The loop runs one step past the last character so that the final name is written out as
    // well; the length test comes first and keeps names[i] in range. Empty names are skipped, so a
    // double or trailing space does no harm. "PgDn F1" becomes key PgDn, wait 400, key F1, wait
    // 400.
    for (size_t i = 0; i <= names.size(); ++i) {
        if (i == names.size() || names[i] == ' ') {
            if (!name.empty()) script += "key " + name + "\nwait 400\n";
            name.clear();
        } else {
            name += names[i];
        }
    }
    return script;
}

// Counts the 200 Hz entries in the speaker log; other tones are left out. The exact counts
// expected below rely on Boot starting the log afresh, as one test makes several runs.
int Beeps() {
    int n = 0;
    for (auto& e : pc::speaker::Log())
        if (e.hz == 200) ++n;
    return n;
}

// 17 characters, centred in the 67 columns of the text area (12 to 78): 25 cells are left on each
// side, which gives columns 37 to 53.
const std::string kEnd = " - END OF TEXT - ";
const std::string kTooLong = " - TEXT TOO LONG.  CAN'T DISPLAY ANY MORE. -";

// Each test starts with a booted machine and its own scratch folder. A test that runs the viewer
// more than once calls Boot again in between, because screen, settings and beep log would
// otherwise carry over.
class Viewer : public ::testing::Test {
  protected:
    void SetUp() override { helptest::Boot(); }
    // As a member it is built before SetUp, so the scratch folder is already the current directory
    // when Boot runs.
    TempDir dir;
};

TEST_F(Viewer, EmptyFile) {
    std::string f = dir.Write("empty.txt", "");
    // False means the script ran out with the viewer still waiting for a key, so the screen
    // checked next is that of an open viewer. True means the viewer returned by itself.
    EXPECT_FALSE(View(f, ""));
    // The text area is rows 4 to 22, 19 rows; the last one is left out here because the end mark
    // stands on it.
    for (int r = 4; r <= 21; ++r) {
        EXPECT_EQ(Cells(r, 12, 78), std::string(67, ' ')) << "row " << r;
        EXPECT_EQ(At(r, 40), 0x70) << "row " << r;
    }
    EXPECT_EQ(Cells(22, 37, 53), kEnd);
    EXPECT_EQ(At(22, 37), 0x1E);
    // A file of no bytes reads 0%, even though its end mark is already showing.
    EXPECT_EQ(Cells(3, 75, 78), "  0%");
    EXPECT_EQ(At(3, 75), 0x1F);
    EXPECT_EQ(Cells(3, 12, 19), std::string(8, ' ')) << "no up mark";
    EXPECT_EQ(At(3, 12), 0x4F);
    for (int c = 12; c <= 19; ++c) {
        EXPECT_EQ(Ch(23, c), 0xDC) << "no down mark: the frame is back, column " << c;
        EXPECT_EQ(At(23, c), 0x78);
    }
}

TEST_F(Viewer, ExactlyNineteenLines) {
    // 19 lines fill rows 4 to 22 exactly and leave no row for the end mark. All 162 bytes are on
    // the screen, yet the percentage is 99 and the down mark shows, since one more step down is
    // possible.
    std::string f = dir.Write("19.txt", helptest::Lines(19));
    EXPECT_FALSE(View(f, ""));
    for (int r = 4; r <= 22; ++r) EXPECT_EQ(Shown(r), "Line " + std::to_string(r - 3));
    // Bytes 0x19 and 0x18 are the down and up arrows of code page 437. The down mark lies on the
    // bottom frame, row 23, and the up mark on the title bar, row 3, both in columns 12 to 19.
    EXPECT_EQ(Cells(23, 12, 19), "\x19 More \x19");
    EXPECT_EQ(At(23, 12), 0x1F);
    EXPECT_EQ(Cells(3, 75, 78), " 99%");

    helptest::Boot();
    EXPECT_FALSE(View(f, K("Down")));
    EXPECT_EQ(Shown(4), "Line 2");
    EXPECT_EQ(Shown(21), "Line 19");
    EXPECT_EQ(Cells(22, 37, 53), kEnd);
    EXPECT_EQ(Cells(3, 12, 19), "\x18 More \x18");
    EXPECT_EQ(Ch(23, 12), 0xDC) << "the down mark is gone";
    EXPECT_EQ(Beeps(), 0);

    helptest::Boot();
    EXPECT_FALSE(View(f, K("Down Down")));
    EXPECT_EQ(Beeps(), 1) << "no more text: Down beeps";
}

TEST_F(Viewer, FiveHundredLineLimit) {
    std::string f = dir.Write("600.txt", helptest::Lines(600));
    EXPECT_FALSE(View(f, K("End")));
    EXPECT_EQ(helpfront::Viewer.LineCount, 500);
    EXPECT_EQ(Shown(22), "Line 500");
    EXPECT_EQ(Shown(4), "Line 482");
    int start = (1 + 80 - 1 - int(kTooLong.size())) / 2 + 1;
    EXPECT_EQ(Cells(21, start, start + int(kTooLong.size()) - 1), kTooLong);
    EXPECT_EQ(At(21, start), 0x1E);
    EXPECT_EQ(Cells(23, 12, 19), "\x19 More \x19") << "the down mark stays";

    helptest::Boot();
    // True proves that Enter left the viewer; had it paged, the script would have run out. The row
    // is checked after leaving, so this also relies on the text staying on the screen.
    EXPECT_TRUE(View(f, K("End Down PgDn Enter"))) << "Enter leaves";
    EXPECT_EQ(Shown(22), "Line 500") << "no further down";
    EXPECT_EQ(Beeps(), 2) << "Down and PgDn beep";

    // Paging there stops at line 500 too: 25 pages of 19 lines, then 6.
    std::string pages;
    for (int k = 0; k < 25; ++k) pages += "PgDn ";
    for (const char* last : {"PgDn", "Enter"}) {
        helptest::Boot();
        EXPECT_FALSE(View(f, K(pages + last))) << last;
        EXPECT_EQ(helpfront::Viewer.LineCount, 500) << last;
        EXPECT_EQ(Shown(22), "Line 500") << last;
        EXPECT_EQ(Beeps(), 0) << last;
    }

    helptest::Boot();
    EXPECT_FALSE(View(f, K("End PgUp Home")));
    EXPECT_EQ(Shown(4), "Line 1") << "everything above stays reachable";
}

TEST_F(Viewer, PageKeysAndPercentages) {
    // 40 lines of 10 bytes: 400 bytes.
    std::string text;
    for (int i = 1; i <= 40; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "Line %03d\r\n", i);
        text += b;
    }
    std::string f = dir.Write("40.txt", text);
    struct Case {
        const char* keys;
        const char* percent;
        const char* top;     // first text row
        std::string bottom;  // last text row
        int beeps;
        const char* tail = "";  // bytes after the 40 lines
    };
    const Case cases[] = {
        {"", " 47%", "Line 001", "Line 019", 0},
        {"key PgDn", " 95%", "Line 020", "Line 038", 0},
        {"key PgDn PgDn", "100%", "Line 039", kEnd, 0},
        {"key End", "100%", "Line 023", kEnd, 0},
        {"key End PgUp", " 55%", "Line 004", "Line 022", 0},
        {"key End Home", " 47%", "Line 001", "Line 019", 0},
        {"key Down Down Up", " 50%", "Line 002", "Line 020", 0},
        {"key Tab Right ShiftTab Left", " 47%", "Line 001", "Line 019", 0},
        {"key Up", " 47%", "Line 001", "Line 019", 1},
        {"key PgUp", " 47%", "Line 001", "Line 019", 1},
        {"key Enter", " 95%", "Line 020", "Line 038", 0},
        {"key x F3", " 47%", "Line 001", "Line 019", 2},
        // One byte below the page: PgDn brings in that last line alone.
        {"key PgDn Down Down PgDn", "100%", "Line 023", "x", 0, "x"},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        const std::string file = *c.tail ? dir.Write("tail.txt", text + c.tail) : f;
        // Skips the four characters "key " before the names. The empty case has no such prefix,
        // and adding 4 there would point past the end of the string.
        EXPECT_FALSE(View(file, K(c.keys + 4 * (c.keys[0] != 0)))) << c.keys;
        EXPECT_EQ(Cells(3, 75, 78), c.percent) << c.keys;
        EXPECT_EQ(Shown(4), c.top) << c.keys;
        if (c.bottom == kEnd)
            EXPECT_EQ(Cells(22, 37, 53), kEnd) << c.keys;
        else
            EXPECT_EQ(Shown(22), c.bottom) << c.keys;
        EXPECT_EQ(Beeps(), c.beeps) << c.keys;
    }
    // Leaving: Esc, F10, Space, and Enter on the last page.
    for (const char* keys : {"Esc", "F10", "Space", "End Enter"}) {
        helptest::Boot();
        EXPECT_TRUE(View(f, K(keys))) << keys;
        EXPECT_FALSE(helpfront::ViewerActive) << keys;
        EXPECT_FALSE(helpfront::TextWindow.Allocated) << keys << ": the buffer is freed";
        // Zero bytes in use shows that leaving by any of these keys gives back everything taken
        // from the heap.
        EXPECT_EQ(helpfront::Heap.Used, 0u) << keys;
    }
}

// A word-processor header whose text offset lies past the end of the file:
// the percentage stays within 0..100 and inside its four cells, whatever
// the header says.
TEST_F(Viewer, PercentageStaysWithinItsCellsForABadHeader) {
    struct Case {
        const char* name;
        std::string header;
        const char* percent;
    };
    // The length 8 is given because the headers contain zero bytes, which would end a plain C
    // string early. Bytes 5 to 8 hold the offset, low byte first: 65535 and 64, both beyond the
    // file's 29 bytes.
    const Case cases[] = {
        {"offset FFFFh", std::string("\xFFWPC\xFF\xFF\x00\x00", 8), "100%"},
        {"offset just past the end", std::string("\xFFWPC\x40\x00\x00\x00", 8), "100%"},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        std::string f = dir.Write("bad.doc", c.header + "Some text\r\nand more\r\n");
        EXPECT_FALSE(View(f, "")) << c.name;
        EXPECT_EQ(Cells(3, 75, 78), c.percent) << c.name;
        EXPECT_EQ(Ch(3, 79), 0xDD) << c.name << ": the frame beside it is left alone";
    }
}

TEST_F(Viewer, KeyBarInColorAndMonochrome) {
    std::string f = dir.Write("t.txt", "text\r\n");
    struct Case {
        const char* name;
        bool mono, silent;
        uint8_t key, rest;
        const char* label;
    };
    const Case cases[] = {
        {"colour", false, false, 0x0E, 0x0C, "Silence"},
        {"colour, silent", false, true, 0x0E, 0x0C, "Sound  "},
        {"monochrome", true, false, 0x0F, 0x0F, "Silence"},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        // Set after Boot, which would otherwise reset them, and before View draws the bar.
        helpfront::Settings.MonoMode = c.mono;
        helpfront::Settings.SilentMode = c.silent;
        EXPECT_FALSE(View(f, "")) << c.name;
        // Both labels are 7 characters wide, "Sound" being padded, so the entries after it keep
        // their columns when F2 switches.
        EXPECT_EQ(Row(25), " F1 Help  Arrows Scroll  PgUp, PgDn Page  F2 " + std::string(c.label) +
                               "  F5 Print  Space Done" + std::string(6, ' '))
            << c.name;
        // First and last column of each key name, so a colour run that is too short or shifted
        // shows up.
        for (int col : {2, 3, 11, 16, 26, 29, 32, 35, 43, 44, 55, 56, 65, 69})
            EXPECT_EQ(At(25, col), c.key) << c.name << ", key name at " << col;
        for (int col : {5, 18, 37, 46, 52, 58, 71, 74})
            EXPECT_EQ(At(25, col), c.rest) << c.name << " at " << col;
        EXPECT_EQ(At(25, 80), 0x0F) << c.name;
        // The title bar and text in the roles of the mode.
        EXPECT_EQ(At(3, 40), c.mono ? 0x0F : 0x4F) << c.name;
        EXPECT_EQ(At(4, 14), 0x70) << c.name;
    }
    // F2 switches the label and the setting; twice leaves them as they were.
    helptest::Boot();
    EXPECT_FALSE(View(f, K("F2")));
    EXPECT_EQ(Cells(25, 46, 52), "Sound  ");
    EXPECT_TRUE(helpfront::Settings.SilentMode);
    helptest::Boot();
    // The Up at the top of the text must beep once, which shows that the second F2 brought back
    // the sound and not just the label.
    EXPECT_FALSE(View(f, K("F2 F2 Up")));
    EXPECT_EQ(Cells(25, 46, 52), "Silence");
    EXPECT_EQ(Beeps(), 1);
    // With sound off no key ever beeps.
    helptest::Boot();
    EXPECT_FALSE(View(f, K("F2 Up PgUp x Down Down")));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(Viewer, HelpScreen) {
    std::string f = dir.Write("t.txt", helptest::Lines(30));
    EXPECT_FALSE(View(f, K("PgDn F1")));
    const std::string title = "Available Commands in Help Viewer:";
    // Centred in the panel's columns 21 to 65, halves rounded down: (85 - 34) / 2 + 1 = 26.
    int start = (21 + 65 - 1 - int(title.size())) / 2 + 1;
    EXPECT_EQ(Cells(6, start, start + int(title.size()) - 1), title);
    EXPECT_EQ(At(6, start), 0x74);
    struct Line {
        int row;
        std::string text;
        std::vector<std::pair<int, int>> keys;  // column, width
    };
    const Line lines[] = {
        {8, " Arrows  move through text", {{21, 8}}},
        {10, " PgUp  and  PgDn  page through text", {{21, 6}, {32, 6}}},
        {12, " Enter  pages down, or exits if last page", {{21, 7}}},
        {14, " F1  gives you this help screen", {{21, 4}}},
        {16, " F5  prints out the text being viewed", {{21, 4}}},
        {18, " Space ,  F10  or  ESC  Exits Help", {{21, 7}, {30, 5}, {39, 5}}},
    };
    for (const Line& l : lines) {
        EXPECT_EQ(Cells(l.row, 21, 20 + int(l.text.size())), l.text);
        // Checks the first and last cell of each highlight and the cell after it, so its width is
        // exact. The highlight takes in a blank on either side of the name: " Arrows " is columns
        // 21 to 28, and 29 is plain again.
        for (auto [col, width] : l.keys) {
            EXPECT_EQ(At(l.row, col), 0x1E) << l.text;
            EXPECT_EQ(At(l.row, col + width - 1), 0x1E) << l.text;
            EXPECT_EQ(At(l.row, col + width), 0x70) << l.text;
        }
    }
    const std::string back = "Press ENTER to return to viewer.";
    int bstart = (21 + 65 - 1 - int(back.size())) / 2 + 1;
    EXPECT_EQ(Cells(20, bstart, bstart + int(back.size()) - 1), back);
    EXPECT_EQ(Ch(5, 19), 0xDB) << "panel at row top+2, column left+7";
    EXPECT_EQ(Ch(21, 63), 0xDB);
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(At(25, c), 0x08) << "dimmed key bar at " << c;

    // Any key goes back to the same page, key bar redrawn.
    helptest::Boot();
    EXPECT_FALSE(View(f, K("PgDn F1 x")));
    EXPECT_EQ(Shown(4), "Line 20");
    EXPECT_EQ(At(25, 2), 0x0E);
    EXPECT_EQ(Beeps(), 0) << "any key leaves the help screen";
}

TEST_F(Viewer, MissingFileShowsTheMessageBox) {
    EXPECT_FALSE(View("no-such-file.txt", ""));
    EXPECT_EQ(Cells(9, 9, 33), "Unable to read help text.");
    EXPECT_EQ(At(9, 9), 0x70);
    EXPECT_EQ(Cells(11, 13, 28), "Press SPACE BAR.");
    EXPECT_EQ(At(11, 13), 0x74);
    EXPECT_EQ(Ch(8, 7), 0xDB);
    // The message has 25 characters, so the box is 29 wide, columns 7 to 35.
    EXPECT_EQ(Ch(8, 35), 0xDB) << "L + 4 columns wide";
    EXPECT_TRUE(helpfront::ViewerActive);

    helptest::Boot();
    EXPECT_TRUE(View("no-such-file.txt", "key Space"));
    EXPECT_FALSE(helpfront::ViewerActive);
    EXPECT_EQ(Cells(9, 9, 33), "  \xDE" + std::string(22, ' '))
        << "the screen under the box is back";
    EXPECT_EQ(At(9, 9), 0x17);
    EXPECT_EQ(At(9, 12), 0x78);
}

// Anything but a regular file is a text that cannot be read, at once; a
// text of 3 GiB shows its first lines as any other.
TEST_F(Viewer, WhatIsNoFileCannotBeReadAndAHugeFileShowsItsStart) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* first;  // the first text line; null: the message box
    };
    const Case cases[] = {
        {"a FIFO nobody writes", [](const fs::path& p) { tests::MakeFifo(p); }, nullptr},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, nullptr},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         nullptr},
        {"3 GiB", [](const fs::path& p) { tests::MakeSparseFile(p, "Line one\r\n", 3ull << 30); },
         "Line one"},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        const fs::path file = dir.path / "t.txt";
        // All cases use the same path, and making a folder or link fails or misleads if the
        // previous one is still there. For the link this removes the link itself, not /dev/zero.
        fs::remove_all(file);
        c.make(file);
        // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never
        // ends, so a viewer that did not check the kind of file first would hang here.
        EXPECT_FALSE(View(file.string(), "")) << c.name;
        if (c.first) {
            EXPECT_EQ(Shown(4), c.first) << c.name;
        } else {
            EXPECT_EQ(Cells(9, 9, 33), "Unable to read help text.") << c.name;
        }
    }
}

TEST_F(Viewer, SecondViewerOnlyBeeps) {
    helpfront::ViewerActive = true;
    std::string f = dir.Write("t.txt", "x\r\n");
    // True with an empty script: the call returns without waiting for a key, because the flag set
    // above says a viewer is already open.
    EXPECT_TRUE(View(f, ""));
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Ch(4, 13), ' ') << "nothing drawn";
}

// A file larger than the buffer, moved through forwards and backwards, shows
// exactly the lines of a straight read. The small heap makes the buffer
// 1000 bytes, so going back re-reads the file many times.
TEST_F(Viewer, LargeFileForwardsAndBackwards) {
    std::string text;
    std::vector<std::string> lines;
    for (int i = 1; i <= 495; ++i) {
        char b[8];
        std::snprintf(b, sizeof b, "%04d", i);
        std::string l = std::string(b) + std::string(size_t(61), char('a' + i % 26));
        lines.push_back(l);
        text += l + "\r\n";
    }
    // 495 lines of 67 bytes are 33165 bytes, more than a signed 16-bit number holds, while the
    // line count stays below the limit of 500.
    ASSERT_GT(text.size(), 32767u);
    std::string f = dir.Write("big.txt", text);
    struct Case {
        const char* keys;
        uint32_t heap;
        int firstLine;  // shown on row 4
    };
    const Case cases[] = {
        {"key End", 65536, 478},
        {"key End PgUp", 65536, 459},
        {"key End PgUp PgUp Up Up", 65536, 438},
        {"key End Home", 65536, 1},
        {"key End", 9000, 478},
        {"key End PgUp PgUp PgUp", 9000, 421},
        {"key End PgUp Home PgDn", 9000, 20},
        {"key PgDn PgDn PgDn PgUp Up", 9000, 38},
    };
    for (const Case& c : cases) {
        helptest::Boot();
        helpfront::Heap.Limit = c.heap;
        EXPECT_FALSE(View(f, K(c.keys + 4))) << c.keys;
        for (int r = 4; r <= 22; ++r) {
            int n = c.firstLine + (r - 4);
            // The test on n keeps the index inside the 495 lines: after End, row 22 gives n = 496.
            std::string want = n <= 495 ? lines[size_t(n - 1)] : "";
            if (n == 496) continue;  // the END OF TEXT row
            EXPECT_EQ(Shown(r), want) << c.keys << " (heap " << c.heap << "), row " << r;
        }
    }
}

}  // namespace
