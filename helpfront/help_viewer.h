// The text-mode help viewer: one help text in a window of the 80x25 screen,
// moved through line by line and page by page, printed with F5, with a short
// list of its keys on F1. At most 500 lines into a file.
#pragma once

#include <cstdint>
#include <string>

#include "helpfront/direct_video.h"
#include "helpfront/help_reader.h"

namespace helpfront {

constexpr int16_t kMaxLines = 500;

struct ViewerState {
    HelpFile File;
    std::string FileName;
    std::string Title;
    std::string BarWord;
    std::string HelpWord;
    uint8_t Top = 3, Left = 12, Height = 20, Width = 67;
    int32_t Bottom = 0;     // the byte after the last line of the page
    int16_t LineCount = 0;  // lines read up to the bottom line of the page
    // Bytes each line took, by line number from 1 (a start-section skip
    // can run a page past line 500, hence the spare entries).
    int32_t LineLengths[kMaxLines + 21] = {};
    std::string Line;
    uint8_t LineAttr = 0;
    int16_t Section = 0;
    SavedBlock Strip;  // the 8 cells under the down mark
};
extern ViewerState Viewer;
extern bool ViewerActive;
// Set when the user leaves the viewer; printing borrows it as its abort flag.
extern bool LeaveFlag;

// The window the BIOS scroll works in (the viewer's text area while it runs).
struct ScrollRegionRect {
    uint8_t Top = 1, Left = 1, Bottom = 25, Right = 80, Attr = 0x07;
};
extern ScrollRegionRect ScrollRegion;

void ViewHelpText(uint8_t top, uint8_t left, uint8_t height, uint8_t width,
                  const std::string& fileName, const std::string& title, const std::string& barWord,
                  const std::string& helpWord, int16_t startSection);

// The key bar's word for F2: what it switches to.
const char* SoundLabel();
void DrawKeyBar(const std::string& barWord);

}  // namespace helpfront
