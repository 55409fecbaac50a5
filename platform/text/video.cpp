/*
 * Emulates the PC's video BIOS: INT 10h and the console functions write text to emulated video
 * memory and keep mode, size and cursor in the BIOS data area, where programs may also read or
 * change them directly. InstallVideo has to run first; it stores the adapter, sets the start mode
 * and hooks the interrupt. After that, Int10, ConsoleWrite and ConsoleClear work on that memory
 * and end with Publish, which copies the state to pc::screen() for display. The stored adapter
 * decides which modes can be set and which identification calls answer.
 */
#include "platform/text/video.h"

#include "platform/pc/clock.h"
#include "platform/pc/machine.h"
#include "platform/pc/screen.h"
#include "platform/pc/settings.h"
#include "platform/pc/speaker.h"

namespace text {

namespace {

constexpr uint16_t kBda = 0x40;
// The settings as installed. A later mode change updates the BIOS data area but not the rows and
// start mode kept here.
VideoSettings current;

bool IsTextMode(uint8_t mode) {
    return mode <= 3 || mode == 7;
}

uint8_t Cols() {
    return uint8_t(pc::PeekW(kBda, 0x4A));
}

// Rows of the current text mode. Only EGA-class BIOSes keep 0040:0084.
int Rows() {
    // The byte holds rows minus one, so 49 means 50 rows; 0 means the adapter does not keep it,
    // and 25 is taken.
    uint8_t r = pc::PeekB(kBda, 0x84);
    return r == 0 ? 25 : r + 1;
}

// A cell is two bytes, the character and then its attribute. With 80 columns, row 1, column 5 is
// at (80 + 5) * 2 = 170.
uint16_t CellOffset(int row, int col) {
    return uint16_t((row * Cols() + col) * 2);
}

// Copies the BIOS data area to the shared screen state. In a graphics mode just the kind changes,
// and the other fields keep their last text values, so kind must be looked at first.
void Publish() {
    pc::Screen& s = pc::screen();
    uint8_t mode = pc::PeekB(kBda, 0x49);
    if (!IsTextMode(mode)) {
        s.kind = pc::Screen::None;
        pc::ScreenChanged();
        return;
    }
    s.kind = pc::Screen::Text;
    s.cols = Cols();
    s.rows = Rows();
    s.segment = TextSegment();
    s.mono = mode == 7;
    uint16_t pos = pc::PeekW(kBda, 0x50);
    s.cursorRow = pos >> 8;
    s.cursorCol = pos & 0xFF;
    // Bit 5 of the start line switches the cursor off.
    s.cursorHidden = (pc::PeekB(kBda, 0x61) & 0x20) != 0;
    pc::ScreenChanged();
}

// The modes the installed adapter offers. Int10 ignores a request for another one, and
// InstallVideo falls back to its default.
bool ModeAllowed(uint8_t mode) {
    switch (current.adapter) {
        case Adapter::None:  // no machine has it; as a monochrome card
        case Adapter::Mda:
            return mode == 7;
        case Adapter::Cga:
            return mode <= 6;
        case Adapter::Mcga:
            return mode <= 6 || mode == 0x11 || mode == 0x13;
        case Adapter::Ega:
            return mode <= 7 || (mode >= 0x0D && mode <= 0x10);
        case Adapter::Vga:
            return mode <= 7 || (mode >= 0x0D && mode <= 0x13);
    }
    return false;
}

bool EgaClass() {
    return current.adapter == Adapter::Ega || current.adapter == Adapter::Vga;
}

// Fills the BIOS data area before clearing, because TextSegment and Cols read the new mode and
// width from there.
void SetMode(uint8_t mode, bool clear, int rows) {
    bool wide = !(mode == 0 || mode == 1 || mode == 4 || mode == 5 || mode == 0x0D || mode == 0x13);
    pc::PokeB(kBda, 0x49, mode);
    pc::PokeW(kBda, 0x4A, wide ? 80 : 40);
    // Page size in bytes: 25 rows give 4000 at 80 columns and 2000 at 40.
    pc::PokeW(kBda, 0x4C, uint16_t(wide ? rows * 160 : rows * 80));
    pc::PokeW(kBda, 0x4E, 0);
    // Homes the cursor of all eight pages.
    for (int p = 0; p < 8; ++p) pc::PokeW(kBda, uint16_t(0x50 + 2 * p), 0);
    pc::PokeB(kBda, 0x62, 0);
    pc::PokeW(kBda, 0x63, mode == 7 ? 0x3B4 : 0x3D4);
    pc::PokeB(kBda, 0x84, EgaClass() || current.adapter == Adapter::Mcga ? uint8_t(rows - 1) : 0);
    pc::PokeW(kBda, 0x85, uint16_t(EgaClass() ? (rows == 25 ? 16 : 8) : 8));
    // Cursor on the last two scan lines of the character box.
    pc::PokeW(kBda, 0x60, mode == 7 ? 0x0B0C : 0x0607);
    if (clear && IsTextMode(mode)) {
        uint16_t seg = TextSegment();
        // 0720h is a space in light grey on black.
        for (int i = 0; i < rows * Cols(); ++i) pc::PokeW(seg, uint16_t(i * 2), 0x0720);
    }
}

// Moves the window CH,CL to DH,DL by AL lines and fills what is uncovered with spaces in attribute
// BH. Rows are copied in the direction of the scroll, from the top when moving up and from the
// bottom when moving down, so a source row is read before it is overwritten.
void Scroll(pc::Regs& r, bool up) {
    int rows = Rows(), cols = Cols();
    int top = r.ch(), left = r.cl(), bottom = r.dh(), right = r.dl();
    // Corners past the screen are cut back to its edge, so a caller may pass a large value to mean
    // the whole screen.
    if (bottom >= rows) bottom = rows - 1;
    if (right >= cols) right = cols - 1;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    int n = r.al();
    // Zero lines, or more than the window holds, blank the whole window.
    if (n == 0 || n > height) n = height;
    uint16_t seg = TextSegment();
    uint16_t blank = uint16_t(r.bh() << 8 | 0x20);
    for (int i = 0; i < height; ++i) {
        int row = up ? top + i : bottom - i;
        // Scrolling rows 3 to 6 up by one, row 3 takes row 4, while row 6 would take row 7, which
        // is outside, and becomes blank.
        int from = up ? row + n : row - n;
        bool inside = up ? from <= bottom : from >= top;
        for (int c = left; c <= right; ++c)
            pc::PokeW(seg, CellOffset(row, c),
                      inside ? pc::PeekW(seg, CellOffset(from, c)) : blank);
    }
}

// Writes one character at the cursor of page 0 and moves it. Nothing is published here; the
// callers do that when they have finished.
void Teletype(uint8_t ch, uint8_t attr, bool setAttr) {
    uint16_t seg = TextSegment();
    uint16_t pos = pc::PeekW(kBda, 0x50);
    int row = pos >> 8, col = pos & 0xFF;
    int rows = Rows(), cols = Cols();
    switch (ch) {
        case 0x07:  // bell
            pc::speaker::Sound(800);
            pc::clock::Delay(100);
            pc::speaker::NoSound();
            return;
        case 0x08:
            // Backspace moves the cursor without erasing, and stops at the left edge.
            if (col > 0) col--;
            break;
        case 0x0A:
            row++;
            break;
        case 0x0D:
            col = 0;
            break;
        default:
            pc::PokeB(seg, CellOffset(row, col), ch);
            if (setAttr) pc::PokeB(seg, uint16_t(CellOffset(row, col) + 1), attr);
            // The line wraps as soon as the last column is filled, not when the next character
            // arrives.
            if (++col >= cols) {
                col = 0;
                row++;
            }
            break;
    }
    if (row >= rows) {
        // Scroll the whole screen up one line; the new line takes the
        // attribute of the cell under the cursor.
        pc::Regs r;
        r.ax = 0x0601;
        r.bx = uint16_t((setAttr ? attr : pc::PeekB(seg, uint16_t(CellOffset(rows - 1, col) + 1)))
                        << 8);
        r.cx = 0;
        r.dx = uint16_t((rows - 1) << 8 | (cols - 1));
        Scroll(r, true);
        // The text has moved up one line, so the cursor goes back to the last row.
        row = rows - 1;
    }
    pc::PokeW(kBda, 0x50, uint16_t(row << 8 | col));
}

void Int10(pc::Regs& r) {
    uint16_t seg = TextSegment();
    switch (r.ah()) {
        case 0x00: {  // set video mode; bit 7 keeps video memory
            uint8_t mode = r.al() & 0x7F;
            if (current.adapter == Adapter::Mda) mode = 7;
            // Bit 7 was masked off the mode: 83h sets mode 3 and keeps the picture. Rows return to
            // 25 even after a start with 43 or 50.
            if (ModeAllowed(mode)) SetMode(mode, !(r.al() & 0x80), 25);
            break;
        }
        case 0x01:  // set cursor shape: CH start line, CL end line
            pc::PokeW(kBda, 0x60, r.cx);
            break;
        case 0x02:  // set cursor position of page BH
            // The mask keeps the page within the eight cursor words; page 1 is at 52h.
            pc::PokeW(kBda, uint16_t(0x50 + 2 * (r.bh() & 7)), r.dx);
            break;
        case 0x03:  // cursor position and shape of page BH
            r.dx = pc::PeekW(kBda, uint16_t(0x50 + 2 * (r.bh() & 7)));
            r.cx = pc::PeekW(kBda, 0x60);
            break;
        case 0x06:  // scroll a window up
            Scroll(r, true);
            break;
        case 0x07:  // scroll a window down
            Scroll(r, false);
            break;
        case 0x08: {  // character and attribute at the cursor
            uint16_t pos = pc::PeekW(kBda, 0x50);
            r.ax = pc::PeekW(seg, CellOffset(pos >> 8, pos & 0xFF));
            break;
        }
        case 0x09:    // write character and attribute CX times at the cursor
        case 0x0A: {  // the same, character only
            uint16_t pos = pc::PeekW(kBda, 0x50);
            uint16_t at = CellOffset(pos >> 8, pos & 0xFF);
            // A run may go on into the next row but stops at the end of the screen. The cursor
            // does not move.
            uint16_t end = uint16_t(Rows() * Cols() * 2);
            for (uint16_t i = 0; i < r.cx && at < end; ++i, at = uint16_t(at + 2)) {
                pc::PokeB(seg, at, r.al());
                if (r.ah() == 0x09) pc::PokeB(seg, uint16_t(at + 1), r.bl());
            }
            break;
        }
        case 0x0E:  // teletype output
            Teletype(r.al(), 0, false);
            break;
        case 0x0F:  // current video mode: AL mode, AH columns, BH page
            r.set_al(pc::PeekB(kBda, 0x49));
            r.set_ah(Cols());
            r.set_bh(pc::PeekB(kBda, 0x62));
            break;
        case 0x12:  // alternate select; BL=10h: EGA information
            // Other adapters leave BH untouched, which is how a program tells that there is no EGA
            // or VGA.
            if (r.bl() == 0x10 && EgaClass()) {
                r.set_bh(pc::PeekB(kBda, 0x49) == 7 ? 1 : 0);
                r.set_bl(3);  // 256 KB
                r.cx = 0x0009;
            }
            break;
        case 0x1A:  // display combination code (VGA and MCGA BIOSes only)
            if (r.al() == 0x00 &&
                (current.adapter == Adapter::Vga || current.adapter == Adapter::Mcga)) {
                bool mono = pc::PeekB(kBda, 0x49) == 7;
                r.set_al(0x1A);
                if (current.adapter == Adapter::Vga)
                    r.set_bl(mono ? 0x07 : 0x08);
                else
                    r.set_bl(mono ? 0x0B : 0x0C);
                r.set_bh(0);
            }
            break;
        default:
            break;
    }
    Publish();
}

}  // namespace

bool ReadVideoSettings(VideoSettings& s, std::string& error) {
    // Stops at the first bad setting with its complaint in error and s unchanged; on success error
    // is left empty.
    for (const char* name : {"ZINE_ADAPTER", "ZINE_ROWS", "ZINE_VIDEO_MODE"}) {
        error = pc::settings::Complaint(name);
        if (!error.empty()) return false;
    }
    s.adapter = pc::settings::DisplayAdapter();
    s.rows = pc::settings::TextRows();
    s.startMode = pc::settings::StartVideoMode();
    return true;
}

void InstallVideo(const VideoSettings& s) {
    // Has to come first, as ModeAllowed, EgaClass and SetMode look at it.
    current = s;
    uint8_t mode = current.adapter == Adapter::Mda ? 7 : 3;
    // A start mode the adapter lacks is dropped without a message: 13h on an EGA starts in mode 3.
    if (s.startMode >= 0 && ModeAllowed(uint8_t(s.startMode))) mode = uint8_t(s.startMode);
    int rows = IsTextMode(mode) ? s.rows : 25;
    // Equipment word bits 4-5: initial video mode (3 = 80x25 mono, 2 = colour).
    uint16_t equip = pc::PeekW(kBda, 0x10);
    equip = uint16_t((equip & ~0x30) | (current.adapter == Adapter::Mda ? 0x30 : 0x20));
    pc::PokeW(kBda, 0x10, equip);
    pc::PokeB(kBda, 0x87, EgaClass() ? 0x60 : 0);
    SetMode(mode, true, rows);
    pc::InstallVector(0x10, Int10);
    Publish();
}

const VideoSettings& CurrentVideo() {
    return current;
}

uint16_t TextSegment() {
    // Follows the current mode, not the adapter, so an EGA or VGA in mode 7 also uses B000h.
    return pc::PeekB(kBda, 0x49) == 7 ? 0xB000 : 0xB800;
}

void ConsoleWrite(const std::string& s, uint8_t attr) {
    // The screen is published once after the whole string, not per character.
    for (char c : s) Teletype(uint8_t(c), attr, true);
    Publish();
}

void ConsoleClear(uint8_t attr) {
    uint16_t seg = TextSegment();
    for (int i = 0; i < Rows() * Cols(); ++i)
        pc::PokeW(seg, uint16_t(i * 2), uint16_t(attr << 8 | 0x20));
    pc::PokeW(kBda, 0x50, 0);
    Publish();
}

}  // namespace text
