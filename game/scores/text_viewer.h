// The graphical text viewer of F1 (PYROCAT.HLP) and F9 (PYROCAT.WAR): 15
// lines a page over the playing screen, paging by keys or buttons, and
// printing to LPT1 with the four layout markers (12 or 15 blanks in front,
// centred, two lines joined).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

constexpr int TextLineLength = 51;  // only this much of a line is read
constexpr int MaxTextLines = 200;   // further lines of a file are not read
constexpr int ViewerPageLines = 15;
constexpr int PrintedPageLines = 57;

// The viewer's line store: line 1 is Lines[0]; Count is 1..200.
struct LineStore {
    std::array<std::string, MaxTextLines> Lines;
    int16_t Count = 0;
};

// The help and about texts beside the program, set by start-up.
extern std::string HelpPath;
extern std::string AboutPath;

// The F1 and F9 commands: the panel over the screen, the viewer, restore.
// Both freeze the game clocks while they are open.
void ShowHelpText();
void ShowAboutText();

// Shows file until the player leaves; KeyCode is 27 on return.
void ShowTextFile(const std::string& file, const std::string& subject, int16_t textColor,
                  int16_t windowColor, bool beep);
// Reads file into store. A missing file gives one line that says so;
// a read error throws RunError.
void LoadTextLines(const std::string& file, LineStore& store);
// The same reading from the file's bytes (tests, fuzz target).
void ParseTextLines(const std::string& data, LineStore& store);

// The printed layout: the page's line count and whether the first half of
// a joined pair is out. LayOutLine gives the printer writes of one line of
// the store, in order, the form feed at the end of a page included.
struct PrintLayout {
    int32_t PageCount = 0;
    bool Pending = false;
};
std::vector<std::string> LayOutLine(const std::string& line, PrintLayout& layout);

// Prints lines 1..Count with the progress box, Pause/Resume/Cancel and the
// retry question when the printer fails.
void PrintTextLines(const LineStore& store, bool beep);
// The printer failure question: true when the player chose Resume.
bool PrinterErrorDialog(bool beep);

// Paging. The window shows lines Last-14..Last (at least line 1).
struct ViewerPage {
    int16_t Last = ViewerPageLines;
    bool AtStart = true;
    bool AtEnd = false;
};
// Moves Last for a paging key (372 Up, 373 PgUp, 380 Down, 381 PgDn).
void MovePage(ViewerPage& page, int16_t count, int16_t code);
// After a paging key: whether the page is drawn again, and the first part
// of the key prompt that goes with it (the subject follows); empty when
// the window already shows the first or the last page as it did.
struct PageTurn {
    bool Redraw = false;
    std::string Prompt;
};
PageTurn SettlePage(ViewerPage& page, int16_t count);
// First line of the window for a given Last.
int16_t FirstShownLine(int16_t last);

}  // namespace game
