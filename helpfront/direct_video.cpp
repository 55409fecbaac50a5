/*
 * Draws the text-mode screen by poking character and attribute bytes straight into video memory,
 * and asks BIOS interrupt 10h for the display mode, the adapter, the cursor and scrolling.
 * DetectDisplay has to run first: it fills Screen, from which CellOffset and the cell functions
 * take the column count, page offset and segment. The drawing functions turn 1-based positions
 * into offsets with CellOffset, then call Touched once for the whole operation instead of once per
 * cell. VidSave and VidRestore form a pair joined by the size header in the saved block.
 */
#include "helpfront/direct_video.h"

#include "platform/pc/machine.h"
#include "platform/pc/screen.h"

namespace helpfront {

ScreenInfo Screen = {};

namespace {

// Two bytes per cell, counted from zero-based row and column: on 80 columns with page offset 0,
// row 2, column 3 gives (80 + 2) * 2 = 164. Nothing is range-checked here.
uint16_t CellOffset(int row, int col) {
    return uint16_t(Screen.PageOffset + ((row - 1) * Screen.ScreenCols + (col - 1)) * 2);
}

void Touched() {
    pc::ScreenChanged();
}

}  // namespace

void DetectDisplay() {
    pc::Regs r;
    r.set_ah(0x0F);  // current video mode
    pc::Intr(0x10, r);
    uint8_t mode = r.al();
    // Modes 2, 3 and 7 are the 80-column text modes; anything else is switched to mode 3, because
    // the drawing code relies on two-byte text cells.
    if (mode != 2 && mode != 3 && mode != 7) {
        r = {};
        r.ax = 0x0003;  // 80x25 colour text
        pc::Intr(0x10, r);
    }
    Screen.ScreenCols = uint8_t(pc::PeekW(0x40, 0x4A));
    uint8_t rows = pc::PeekB(0x40, 0x84);
    // The BIOS data area holds the row count less one, so 24 means 25 rows and 49 means 50. Zero
    // is taken as a BIOS that does not fill the byte in.
    Screen.ScreenRows = rows == 0 ? 25 : uint8_t(rows + 1);
    Screen.PageOffset = 0;
    // Read again from the BIOS data area, since the mode may have been changed above. Monochrome
    // returns before the colour adapter queries.
    if (pc::PeekB(0x40, 0x49) == 7) {
        Screen.AdapterKind = AdapterMono;
        Screen.VideoSegment = 0xB000;
        return;
    }
    Screen.VideoSegment = 0xB800;
    Screen.AdapterKind = AdapterCga;
    r = {};
    r.ax = 0x1A00;  // read display combination
    pc::Intr(0x10, r);
    // The BIOS answers 1Ah in AL only when it knows the display combination call.
    bool combination = r.al() == 0x1A;
    if (combination && (r.bl() == 0x0B || r.bl() == 0x0C)) Screen.AdapterKind = AdapterMcga;
    r = {};
    r.set_ah(0x12);  // EGA information
    // BH is preset to FF so that a BIOS without this call, which leaves it alone, can be told from
    // one that answers.
    r.bx = 0xFF10;
    pc::Intr(0x10, r);
    if (r.bh() != 0xFF) Screen.AdapterKind = combination ? AdapterVga : AdapterEga;
}

// Does not clip or wrap: text longer than the row runs on into the next one, as the rows adjoin in
// memory.
void VidWrite(uint8_t row, uint8_t col, uint8_t attr, const std::string& text) {
    if (text.empty()) return;
    uint16_t at = CellOffset(row, col);
    for (char c : text) {
        pc::PokeB(Screen.VideoSegment, at, uint8_t(c));
        if (attr != KeepAttr) pc::PokeB(Screen.VideoSegment, uint16_t(at + 1), attr);
        at = uint16_t(at + 2);
    }
    Touched();
}

void VidWriteCentered(uint8_t row, uint8_t firstCol, uint8_t lastCol, uint8_t attr,
                      const std::string& text) {
    // For 12 characters in columns 20 to 59: (20 + 59 - 1 - 12) / 2 + 1 = 34, which leaves 14 free
    // columns on each side.
    int start = (firstCol + lastCol - 1 - int(text.size())) / 2 + 1;
    VidWrite(row, uint8_t(start), attr, text);
}

void VidFill(uint8_t row, uint8_t col, uint8_t rows, uint8_t cols, uint8_t attr, uint8_t ch) {
    // The counts are tested as signed bytes, so a size that went below zero, such as 3 - 5 stored
    // as 254, draws nothing.
    if (int8_t(rows) <= 0 || int8_t(cols) <= 0) return;
    for (int r = 0; r < rows; ++r) {
        uint16_t at = CellOffset(row + r, col);
        for (int c = 0; c < cols; ++c, at = uint16_t(at + 2)) {
            pc::PokeB(Screen.VideoSegment, at, ch);
            if (attr != KeepAttr) pc::PokeB(Screen.VideoSegment, uint16_t(at + 1), attr);
        }
    }
    Touched();
}

void VidFillAttr(uint8_t row, uint8_t col, uint8_t rows, uint8_t cols, uint8_t attr) {
    if (attr == KeepAttr || int8_t(rows) <= 0 || int8_t(cols) <= 0) return;
    for (int r = 0; r < rows; ++r) {
        uint16_t at = CellOffset(row + r, col);
        for (int c = 0; c < cols; ++c, at = uint16_t(at + 2))
            pc::PokeB(Screen.VideoSegment, uint16_t(at + 1), attr);
    }
    Touched();
}

void VidSave(uint8_t row, uint8_t col, uint8_t rows, uint8_t cols, SavedBlock& buffer) {
    // Two header bytes plus two per cell: 10 rows of 20 columns take 402 bytes.
    buffer.assign(2 + size_t(rows) * cols * 2, 0);
    buffer[0] = cols;
    buffer[1] = rows;
    size_t k = 2;
    for (int r = 0; r < rows; ++r) {
        uint16_t at = CellOffset(row + r, col);
        for (int c = 0; c < cols * 2; ++c)
            buffer[k++] = pc::PeekB(Screen.VideoSegment, uint16_t(at + c));
    }
}

void VidRestore(int16_t row, int16_t col, const SavedBlock& buffer) {
    if (buffer.size() < 2) return;
    int width = buffer[0], height = buffer[1];
    if (col > Screen.ScreenCols || row > Screen.ScreenRows) return;
    // Tests the last column and row of the block: with col -4 and width 5 the last column is 0, so
    // nothing is visible.
    if (col + width - 1 < 1 || row + height - 1 < 1) return;
    for (int r = 0; r < height; ++r) {
        int y = row + r;
        if (y < 1) continue;
        if (y > Screen.ScreenRows) break;
        for (int c = 0; c < width; ++c) {
            int x = col + c;
            if (x < 1) continue;
            if (x > Screen.ScreenCols) break;
            // Indexed by the unclipped r and c, so cells cut off at the left or top do not shift
            // the rest.
            size_t k = 2 + (size_t(r) * width + c) * 2;
            if (k + 1 >= buffer.size()) return;
            uint16_t at = CellOffset(y, x);
            pc::PokeB(Screen.VideoSegment, at, buffer[k]);
            pc::PokeB(Screen.VideoSegment, uint16_t(at + 1), buffer[k + 1]);
        }
    }
    Touched();
}

uint8_t VidCharAt(uint8_t row, uint8_t col) {
    return pc::PeekB(Screen.VideoSegment, CellOffset(row, col));
}
uint8_t VidAttrAt(uint8_t row, uint8_t col) {
    return pc::PeekB(Screen.VideoSegment, uint16_t(CellOffset(row, col) + 1));
}

uint16_t ReadCursorShape() {
    pc::Regs r;
    r.set_ah(0x03);
    r.set_bh(0);
    pc::Intr(0x10, r);
    return r.cx;
}

void SetCursorShape(uint16_t shape) {
    pc::Regs r;
    r.set_ah(0x01);
    r.cx = shape;
    pc::Intr(0x10, r);
}

void SetCursorPosition(uint8_t row, uint8_t col) {
    pc::Regs r;
    r.set_ah(0x02);
    r.set_bh(0);
    r.set_dh(uint8_t(row - 1));
    r.set_dl(uint8_t(col - 1));
    pc::Intr(0x10, r);
}

void ScrollWindow(bool up, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attr) {
    pc::Regs r;
    // AL = 1 scrolls by one row; upwards the whole of AX is 0601h.
    r.ax = uint16_t((up ? 0x06 : 0x07) << 8 | 1);
    r.set_bh(attr);
    // The BIOS counts window corners from 0, hence the - 1 on all four.
    r.set_ch(uint8_t(top - 1));
    r.set_cl(uint8_t(left - 1));
    r.set_dh(uint8_t(bottom - 1));
    r.set_dl(uint8_t(right - 1));
    pc::Intr(0x10, r);
}

}  // namespace helpfront
