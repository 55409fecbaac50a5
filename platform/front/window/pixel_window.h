// The pixel-screen window: the 320x200 graphics screen in an SDL2 window,
// host keys as BIOS key codes, the pointer as the mouse driver's, the
// speaker as a square wave. The start's table of front ends
// (platform/front/start) makes it when there is a display (ZINE_FRONTEND
// "window"), named by the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/front_end.h"

namespace front {

// Opens the window titled `title` and returns its front end. Without a
// display (or when SDL cannot make a window) it returns null and says why
// in `error`; the caller prints its own line. A missing audio device only
// silences the speaker.
//
// Closing the window presses Esc, so the program asks its own Quit question
// and saves what it has to; closing it a second time ends the run at once
// by throwing pc::ExitRequest{0}.
std::unique_ptr<pc::FrontEnd> MakePixelWindow(const char* title, std::string& error);
// The same, printing "no window: <reason>" on standard error on failure.
std::unique_ptr<pc::FrontEnd> MakePixelWindow(const char* title);

// ---------------------------------------------------------------- pieces
// The parts of the window that hold its rules, open for tests.

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
// Where the 4:3 picture goes in a drawable of w x h: the largest whole
// multiple of 320x240 that fits, centred; a fractional fit below 320x240.
Rect FitPicture(int w, int h);
// A point of the drawable to mouse-driver coordinates (x 0..639, y 0..199),
// clamped to the picture.
void PointerToDriver(const Rect& picture, int px, int py, int& x, int& y);

// Host key to BIOS key code. `key` is an SDL key code, `mod` SDL modifier
// bits. Returns 0 for keys that arrive as text instead (plain printable
// characters) and for keys the PC keyboard does not have.
uint16_t KeyToBios(int32_t key, uint16_t mod);
// BIOS shift flags (0040:0017) for SDL modifier bits; keeps `old`'s
// scroll-lock and insert bits.
uint8_t ShiftFlagsFor(uint16_t mod, uint8_t old);

// Square wave, signed 16-bit mono: `hz` 0 is silence. `phase` carries on
// between calls (a 32-bit accumulator: one cycle is 2^32), so tones keep
// their exact frequency across buffers.
void SquareWave(int16_t* out, int samples, uint32_t hz, uint32_t rate, uint32_t& phase,
                int16_t amplitude);

// Paints the mouse driver's default arrow into a 320x200 picture of
// 0xRRGGBB with its tip at screen pixel x,y.
void DrawArrow(uint32_t* rgb, int x, int y);

// The 4:3 picture drawn here, as a graphics chip would draw it: columns
// repeated whole, rows stretched smoothly. Row y of the picture mixes
// screen rows `upper` and `lower`, `weight` 256ths of the lower one.
struct PictureRow {
    int16_t upper = 0, lower = 0;
    uint16_t weight = 0;
};
std::vector<PictureRow> PictureRows(const Rect& picture);
// The screen column of each column of the picture.
std::vector<int16_t> PictureColumns(const Rect& picture);
// Rows y0..y1-1 and columns x0..x1-1 of the picture (in its own
// coordinates) from a 320x200 screen of 0xRRGGBB into `out`, the picture's
// top-left pixel, `pitch` pixels a row.
void DrawPictureSpan(const uint32_t* screen, const std::vector<PictureRow>& rows,
                     const std::vector<int16_t>& columns, int y0, int y1, int x0, int x1,
                     uint32_t* out, int pitch);

}  // namespace front
