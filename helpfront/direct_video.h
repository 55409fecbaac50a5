// Display detection and the cell operations everything on the help
// front-end's screen is drawn with. Rows and columns are 1-based; a cell is
// two bytes of video memory, character then attribute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpfront {

enum : uint8_t { AdapterMono = 0, AdapterCga = 1, AdapterMcga = 2, AdapterEga = 3, AdapterVga = 4 };

struct ScreenInfo {
    uint8_t AdapterKind = AdapterCga;
    uint8_t ScreenCols = 80;
    uint8_t ScreenRows = 25;
    uint16_t VideoSegment = 0xB800;
    uint16_t PageOffset = 0;
};
extern ScreenInfo Screen;

// Passed as an attribute, changes only the characters; VidFillAttr with it
// does nothing.
constexpr uint8_t KeepAttr = 0x55;

// A saved rectangle: byte 0 width, byte 1 height, then the cells row by row.
using SavedBlock = std::vector<uint8_t>;
constexpr size_t kSaveBufferSize = 4096;

void DetectDisplay();

void VidWrite(uint8_t row, uint8_t col, uint8_t attr, const std::string& text);
void VidWriteCentered(uint8_t row, uint8_t firstCol, uint8_t lastCol, uint8_t attr,
                      const std::string& text);
void VidFill(uint8_t row, uint8_t col, uint8_t rows, uint8_t cols, uint8_t attr, uint8_t ch);
void VidFillAttr(uint8_t row, uint8_t col, uint8_t rows, uint8_t cols, uint8_t attr);
void VidSave(uint8_t row, uint8_t col, uint8_t rows, uint8_t cols, SavedBlock& buffer);
// Clipped to the screen; row and column may lie above or left of it.
void VidRestore(int16_t row, int16_t col, const SavedBlock& buffer);

// The cell at (row, col) as character and attribute, for drawing code that
// reads the screen back.
uint8_t VidCharAt(uint8_t row, uint8_t col);
uint8_t VidAttrAt(uint8_t row, uint8_t col);

// BIOS cursor services on page 0: shape read (03h) and set (01h), position
// set (02h, 1-based).
uint16_t ReadCursorShape();
void SetCursorShape(uint16_t shape);
void SetCursorPosition(uint8_t row, uint8_t col);
// The BIOS scroll of a window (06h up, 07h down) by one row, blank rows in
// the given attribute.
void ScrollWindow(bool up, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attr);

}  // namespace helpfront
