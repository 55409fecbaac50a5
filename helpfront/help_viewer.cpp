/*
 * Pages through a help file without holding its lines in memory: the page is defined by
 * Viewer.Bottom, the file offset just after its last row, and Viewer.LineCount, the number of that
 * row's line. Moving forward goes through ReadNextLine, which records how many bytes each line
 * took; stepping back subtracts those recorded lengths, so a line must have been read before it
 * can be stepped over. ViewHelpText opens the file, sets up the window and ScrollRegion, draws the
 * first page and runs MainLoop, which refreshes the marks before it waits for each key. Leave then
 * closes the file and resets the shared state.
 */
#include "helpfront/help_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "helpfront/help_main.h"
#include "helpfront/help_print.h"
#include "helpfront/screen_kit.h"

namespace helpfront {

ViewerState Viewer = {};
bool ViewerActive = false;
bool LeaveFlag = false;
ScrollRegionRect ScrollRegion = {};

namespace {

const char kUpMark[] = "\x18 More \x18";
const char kDownMark[] = "\x19 More \x19";

uint8_t TextAttr() {
    return uint8_t(ColorRoles.FgBlack + ColorRoles.BgGrey);
}
uint8_t TitleAttr() {
    return uint8_t(ColorRoles.FgWhite + ColorRoles.BgRed);
}
uint8_t MarkAttr() {
    return uint8_t(ColorRoles.FgWhite + ColorRoles.BgBlue);
}
uint8_t EndAttr() {
    return uint8_t(ColorRoles.FgYellow + ColorRoles.BgBlue);
}

// The title takes the window's first row. With Top 3 and Height 20 there are 19 text rows, on
// screen rows 4 to 22, and the down mark goes on row 23, just below the window.
uint8_t TextRows() {
    return uint8_t(Viewer.Height - 1);
}
uint8_t LastTextRow() {
    return uint8_t(Viewer.Top + Viewer.Height - 1);
}

// Gives a writable reference, so it serves both storing and reading. A line number outside 1 to
// 520 gets a scratch zero, cleared on every such call, so a stray store is dropped and stepping
// back over that line moves nothing.
int32_t& LengthOf(int16_t line) {
    static int32_t none = 0;
    if (line < 1 || line > int16_t(sizeof Viewer.LineLengths / sizeof Viewer.LineLengths[0]) - 1) {
        none = 0;
        return none;
    }
    return Viewer.LineLengths[line];
}

// Past the end of the file it still counts a line, an empty one of length 0. That fills short
// pages with blanks and lets the backward steps treat those rows like the rest without moving
// Bottom.
void ReadNextLine() {
    ViewerState& v = Viewer;
    if (v.Bottom >= int32_t(v.File.Size)) {
        v.Line.clear();
        v.LineCount++;
        LengthOf(v.LineCount) = 0;
        return;
    }
    int32_t before = v.Bottom;
    ReadHelpLine(v.File, v.Bottom, v.Line, v.LineAttr, true, v.Width - 2, v.Section);
    v.LineCount++;
    LengthOf(v.LineCount) = v.Bottom - before;
}

// The second test allows one blank line after the last real one: at the end of the file the last
// length is still nonzero, so one more step is granted, and its length of 0 then ends it.
bool MoreText() {
    const ViewerState& v = Viewer;
    return (v.Bottom < int32_t(v.File.Size) || LengthOf(v.LineCount) != 0) &&
           v.LineCount < kMaxLines;
}

// Writes no padding after a short line, so the row must already be blank, either cleared by
// ClearTextArea or freshly opened by Scroll.
void DrawLine(uint8_t row) {
    VidWrite(row, Viewer.Left, Viewer.LineAttr,
             " " + Viewer.Line.substr(0, size_t(Viewer.Width - 2)) + " ");
}

void ClearTextArea() {
    VidFill(uint8_t(Viewer.Top + 1), Viewer.Left, TextRows(), Viewer.Width, TextAttr(), ' ');
}

void DrawPage() {
    ClearTextArea();
    for (uint8_t r = 1; r <= TextRows(); ++r) {
        ReadNextLine();
        DrawLine(uint8_t(Viewer.Top + r));
    }
}

// Steps back over the lines on the page and reads them again, ending with the same Bottom and
// LineCount. Used to repaint after something covered the text, and to show the last page once
// GoToEnd has read that far.
void RedrawFromTop() {
    for (int k = 0; k < TextRows() && Viewer.LineCount > 0; ++k) {
        Viewer.Bottom -= LengthOf(Viewer.LineCount);
        Viewer.LineCount--;
    }
    DrawPage();
}

void Scroll(bool up) {
    const ScrollRegionRect& s = ScrollRegion;
    ScrollWindow(up, s.Top, s.Left, s.Bottom, s.Right, s.Attr);
}

void ScrollDownOne() {
    if (Viewer.LineCount >= kMaxLines) return;
    Scroll(true);
    ReadNextLine();
    DrawLine(LastTextRow());
    VidWrite(Viewer.Top, Viewer.Left, MarkAttr(), kUpMark);
}

void ScrollUpOne() {
    ViewerState& v = Viewer;
    if (v.LineCount <= TextRows()) {
        Beep();
        return;
    }
    Scroll(false);
    int32_t start = v.Bottom;
    for (int k = 0; k < v.Height; ++k) start -= LengthOf(int16_t(v.LineCount - k));
    ReadHelpLine(v.File, start, v.Line, v.LineAttr, false, v.Width - 2, v.Section);
    DrawLine(uint8_t(v.Top + 1));
    v.Bottom -= LengthOf(v.LineCount);
    v.LineCount--;
}

void DrawSoundLabel() {
    VidWrite(25, 46, uint8_t(ColorRoles.FgLightRed + ColorRoles.BgBase), SoundLabel());
}

void ShowViewerHelp() {
    const ColorRoleSet& c = ColorRoles;
    const uint8_t top = Viewer.Top, left = Viewer.Left;
    VidFillAttr(25, 1, 1, 80, 0x08);
    DrawPanel(uint8_t(top + 2), uint8_t(left + 7), 17, 45, 2);
    uint8_t red = uint8_t(c.FgRed + c.BgGrey), text = uint8_t(c.FgBlack + c.BgGrey),
            key = uint8_t(c.FgYellow + c.BgBlue);
    VidWriteCentered(uint8_t(top + 3), uint8_t(left + 9), uint8_t(left + 53), red,
                     "Available Commands in Help Viewer:");
    struct HelpRow {
        uint8_t row;
        std::string text;
        uint8_t keys[3][2];  // column offset from left and width; width 0 ends
    };
    // Text starts at left + 9, so the key offsets start at 9 too. In the second row " PgUp  and "
    // takes 11 cells, which puts " PgDn " at offset 20 with width 6.
    const HelpRow rows[] = {
        {5, " Arrows  move through text", {{9, 8}, {0, 0}, {0, 0}}},
        {7, " PgUp  and  PgDn  page through text", {{9, 6}, {20, 6}, {0, 0}}},
        {9, " Enter  pages down, or exits if last page", {{9, 7}, {0, 0}, {0, 0}}},
        {11, " F1  gives you this help screen", {{9, 4}, {0, 0}, {0, 0}}},
        {13, " F5  prints out the text being viewed", {{9, 4}, {0, 0}, {0, 0}}},
        {15, " Space ,  F10  or  ESC  " + Viewer.HelpWord, {{9, 7}, {18, 5}, {27, 5}}},
    };
    for (const HelpRow& h : rows) {
        VidWrite(uint8_t(top + h.row), uint8_t(left + 9), text, h.text);
        for (const auto& k : h.keys)
            if (k[1]) VidFillAttr(uint8_t(top + h.row), uint8_t(left + k[0]), 1, k[1], key);
    }
    VidWriteCentered(uint8_t(top + 17), uint8_t(left + 9), uint8_t(left + 53), red,
                     "Press ENTER to return to viewer.");
    uint8_t ch;
    uint16_t scan;
    GetKey(ch, scan);
    // The bar was dimmed to attribute 0x08 above and the panel covered the text, so both are drawn
    // again.
    DrawKeyBar(Viewer.BarWord);
    RedrawFromTop();
}

void DrawMarks() {
    ViewerState& v = Viewer;
    if (MoreText()) {
        VidWrite(uint8_t(v.Top + v.Height), v.Left, MarkAttr(), kDownMark);
    } else if (v.LineCount < kMaxLines) {
        // More text is denied below the line limit only when the last line read had length 0, so
        // this message lands on a blank row and hides no text.
        VidWriteCentered(LastTextRow(), v.Left, uint8_t(v.Left + v.Width - 1), EndAttr(),
                         " - END OF TEXT - ");
        VidRestore(int16_t(v.Top + v.Height), v.Left, v.Strip);
    } else {
        VidWriteCentered(uint8_t(v.Top + v.Height - 2), 1, 80, EndAttr(),
                         " - TEXT TOO LONG.  CAN'T DISPLAY ANY MORE. -");
    }
    if (v.LineCount > TextRows())
        VidWrite(v.Top, v.Left, MarkAttr(), kUpMark);
    else
        VidWrite(v.Top, v.Left, TitleAttr(), "        ");
    // A document whose header points past its end puts the bottom beyond
    // the file; the figure stays within its four cells.
    long pct =
        std::clamp(std::lround(100.0 * double(v.Bottom) / (double(v.File.Size) + 1.0)), 0L, 100L);
    char buf[16];
    // The added 1 keeps an empty file from dividing by zero. In a file of 999 bytes, Bottom 500
    // gives 100 * 500 / 1000, shown as " 50%".
    std::snprintf(buf, sizeof buf, "%3ld%%", pct);
    VidWrite(v.Top, uint8_t(v.Left + v.Width - 4), MarkAttr(), buf);
}

void Leave() {
    CloseHelpFile(Viewer.File);
    FreeTextWindow();
    ViewerActive = false;
    ScrollRegion = ScrollRegionRect{};
    VidRestore(int16_t(Viewer.Top + Viewer.Height), Viewer.Left, Viewer.Strip);
}

// The keys of the viewer's loop, each a named step.

void GoToStart() {
    Viewer.Bottom = 0;
    Viewer.LineCount = 0;
    DrawPage();
}

void GoToEnd() {
    ClearTextArea();
    while (MoreText()) ReadNextLine();
    RedrawFromTop();
}

void LineDown() {
    if (MoreText())
        ScrollDownOne();
    else
        Beep();
}

// With at most one byte left it moves a single line, so the page keeps its text instead of
// scrolling off into blanks. Enter's version always moves a full page.
void PageDown() {
    if (!MoreText()) {
        Beep();
    } else if (Viewer.Bottom < int32_t(Viewer.File.Size) - 1) {
        for (int k = 0; k < TextRows(); ++k) ScrollDownOne();
    } else {
        ScrollDownOne();
    }
}

void PageUp() {
    if (Viewer.LineCount <= TextRows()) {
        Beep();
    } else {
        for (int k = 0; k < TextRows(); ++k)
            if (Viewer.LineCount > TextRows()) ScrollUpOne();
    }
}

// Enter pages down, or leaves on the last page.
void PageDownOrLeave() {
    if (MoreText()) {
        for (int k = 0; k < TextRows(); ++k) ScrollDownOne();
    } else {
        LeaveFlag = true;
    }
}

void ToggleSound() {
    Settings.SilentMode = !Settings.SilentMode;
    DrawSoundLabel();
}

// Prints the text, then takes the text window back and redraws the page.
void PrintText() {
    PrintHelpText(Viewer.FileName, Viewer.Title);
    AllocTextWindow(false);
    DrawKeyBar(Viewer.BarWord);
    RedrawFromTop();
}

void HandleKey(uint16_t scan) {
    switch (scan) {
        case 71:  // Home
            GoToStart();
            break;
        case 79:  // End
            GoToEnd();
            break;
        case 80:  // Down
        case 77:  // Right
        case 15:  // Tab
            LineDown();
            break;
        case 72:   // Up
        case 75:   // Left
        case 201:  // Shift+Tab
            ScrollUpOne();
            break;
        case 81:  // PgDn
            PageDown();
            break;
        case 73:  // PgUp
            PageUp();
            break;
        case 28:  // Enter
            PageDownOrLeave();
            break;
        case 1:   // Esc
        case 68:  // F10
        case 57:  // Space
            LeaveFlag = true;
            break;
        case 59:  // F1
            ShowViewerHelp();
            break;
        case 60:  // F2
            ToggleSound();
            break;
        case 63:  // F5
            PrintText();
            break;
        default:
            Beep();
            break;
    }
}

// Type-ahead is dropped before each wait, so keys that piled up during a slow redraw don't keep
// the text moving after the key is released.
void MainLoop() {
    LeaveFlag = false;
    while (!LeaveFlag) {
        DrawMarks();
        FlushKeys();
        uint8_t ch;
        uint16_t scan;
        GetKey(ch, scan);
        HandleKey(scan);
    }
}

}  // namespace

// Both words fill seven cells, so one overwrites the other completely when F2 toggles.
const char* SoundLabel() {
    return Settings.SilentMode ? "Sound  " : "Silence";
}

void DrawKeyBar(const std::string& barWord) {
    const ColorRoleSet& c = ColorRoles;
    // The whole bar is written in one colour, then the key names are written over it in another.
    // The columns follow from the string: "F1 Help  " is nine cells from column 2, so "Arrows" is
    // at 11. Changing the wording means moving these columns and the sound label at 46.
    VidFill(25, 1, 1, 80, uint8_t(c.FgWhite + c.BgBase), ' ');
    VidWrite(25, 2, uint8_t(c.FgLightRed + c.BgBase),
             "F1 Help  Arrows Scroll  PgUp, PgDn Page  F2          F5 Print  Space " + barWord);
    uint8_t key = uint8_t(c.FgYellow + c.BgBase);
    VidWrite(25, 2, key, "F1");
    VidWrite(25, 11, key, "Arrows");
    VidWrite(25, 26, key, "PgUp");
    VidWrite(25, 32, key, "PgDn");
    VidWrite(25, 43, key, "F2");
    VidWrite(25, 55, key, "F5");
    VidWrite(25, 65, key, "Space");
    DrawSoundLabel();
}

void ViewHelpText(uint8_t top, uint8_t left, uint8_t height, uint8_t width,
                  const std::string& fileName, const std::string& title, const std::string& barWord,
                  const std::string& helpWord, int16_t startSection) {
    // The viewer has a single shared state, so a nested call would overwrite the open page; it is
    // refused with a beep.
    if (ViewerActive) {
        Beep();
        return;
    }
    ViewerState& v = Viewer;
    v = ViewerState{};
    v.Top = top;
    v.Left = left;
    v.Height = height;
    v.Width = width;
    v.FileName = fileName;
    v.Title = title.size() > 80 ? title.substr(0, 80) : title;
    v.BarWord = barWord;
    v.HelpWord = helpWord;
    v.Section = startSection;
    if (OpenHelpFile(v.File, fileName) != 0) {
        ViewerActive = true;
        ShowMessage("Unable to read help text.");
        ViewerActive = false;
        return;
    }
    ReadHelpFileSize(v.File);
    AllocTextWindow(true);
    ViewerActive = true;
    v.Bottom = 0;
    v.LineCount = 0;
    // These cells lie below the window and must be saved before the first down mark is drawn
    // there; DrawMarks and Leave put them back.
    VidSave(uint8_t(top + height), left, 1, 8, v.Strip);
    VidFill(top, left, height, width, TextAttr(), ' ');
    VidFill(top, left, 1, width, TitleAttr(), ' ');
    VidWriteCentered(top, left, uint8_t(left + width - 1), TitleAttr(), v.Title);
    DrawKeyBar(barWord);
    // Starts below the title row, so scrolling leaves the title and percentage in place.
    ScrollRegion = {uint8_t(top + 1), left, uint8_t(top + height - 1), uint8_t(left + width - 1),
                    0x70};
    // Both programs start at section 0; a larger count also stops at the end.
    while (v.Section > 0 && MoreText()) ReadNextLine();
    DrawPage();
    MainLoop();
    Leave();
}

}  // namespace helpfront
