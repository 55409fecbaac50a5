// The window's picture: where the 4:3 picture of the 320x200 screen goes in
// a drawable of any size, the pointer's place on it, and the picture drawn
// on the processor as a graphics chip would draw it.
#pragma once

#include <cstdint>
#include <vector>

namespace front {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
// Where the 4:3 picture goes in a drawable of w x h: the largest whole
// multiple of 320x240 that fits, centred; a fractional fit below 320x240.
Rect FitPicture(int w, int h);
// A point of the drawable to mouse-driver coordinates (x 0..639, y 0..199),
// clamped to the picture.
void PointerToDriver(const Rect& picture, int px, int py, int& x, int& y);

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
