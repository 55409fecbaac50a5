// The small stroked font: glyph data and metrics, inside the library.
#pragma once

#include <cstdint>
#include <vector>

namespace graph::detail {

// Glyph sources for the printable characters ' '..'~' (font_glyphs.cpp).
extern const char* const kGlyphs[95];

// Grid rows of the design: capitals span rows 0..5, descenders reach row
// 6, and row 7 is the blank between lines.
constexpr int kCapRows = 6;
constexpr int kLineRows = 8;

struct Stroke {
    int8_t x1, y1, x2, y2;
};
struct Glyph {
    std::vector<Stroke> strokes;
    int advance = 0;  // grid columns, the blank column after the ink included
};
// The glyph of a character; characters outside ' '..'~' draw as '?'.
const Glyph& GlyphFor(unsigned char c);

// How a size scales the grid, in quarters: x and y separately, so size 4
// grows the line to 10 pixels while the letters keep their width.
struct Scale {
    int x4, y4;
};
Scale ScaleFor(int size);

}  // namespace graph::detail
