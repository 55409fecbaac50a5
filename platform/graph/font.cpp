// Text drawing in the small stroked font: metrics, justification, strokes.
#include "platform/graph/font.h"

#include <array>

#include "platform/graph/graph.h"
#include "platform/graph/internal.h"

namespace graph {
namespace detail {

namespace {

int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Reads "xy-xy-xy xy ..." into strokes: each polyline gives a segment per
// pair of neighbouring points, a lone point gives a dot.
Glyph Parse(const char* src, bool space) {
    Glyph g;
    int maxX = -1;
    int prevX = 0, prevY = 0;
    bool inLine = false;  // the last point belongs to the current polyline
    bool joined = false;  // the last point had a segment drawn to or from it
    for (const char* p = src;; ++p) {
        char c = *p;
        if (c == '\0' || c == ' ') {
            if (inLine && !joined)
                g.strokes.push_back({int8_t(prevX), int8_t(prevY), int8_t(prevX), int8_t(prevY)});
            inLine = false;
            if (c == '\0') break;
            continue;
        }
        if (c == '-') continue;
        int x = Digit(p[0]), y = Digit(p[1]);
        if (p[1]) ++p;
        if (inLine && p[-2] == '-') {
            g.strokes.push_back({int8_t(prevX), int8_t(prevY), int8_t(x), int8_t(y)});
            joined = true;
        } else {
            if (inLine && !joined)
                g.strokes.push_back({int8_t(prevX), int8_t(prevY), int8_t(prevX), int8_t(prevY)});
            joined = false;
        }
        inLine = true;
        prevX = x;
        prevY = y;
        if (x > maxX) maxX = x;
    }
    g.advance = space ? 3 : maxX + 2;
    return g;
}

const std::array<Glyph, 95>& Glyphs() {
    static const std::array<Glyph, 95> glyphs = [] {
        std::array<Glyph, 95> a;
        for (int i = 0; i < 95; ++i) a[size_t(i)] = Parse(kGlyphs[i], i == 0);
        return a;
    }();
    return glyphs;
}

// Scaled grid coordinate, rounded to the nearest pixel (halves up).
int Scaled(int v, int q4) {
    return (v * q4 + 2) >> 2;
}

}  // namespace

const Glyph& GlyphFor(unsigned char c) {
    if (c < 0x20 || c > 0x7E) c = '?';
    return Glyphs()[size_t(c - 0x20)];
}

Scale ScaleFor(int size) {
    static constexpr Scale kScales[11] = {{4, 4}, {4, 4}, {4, 4}, {4, 4},  {4, 5}, {5, 6},
                                          {6, 7}, {6, 8}, {7, 9}, {8, 10}, {8, 11}};
    if (size < 0 || size > 10) size = 0;
    return kScales[size];
}

}  // namespace detail

using namespace detail;

namespace {

// A glyph's advance in whole pixels. Each advance is rounded on its own, so
// the width of a text is the sum of the widths of its parts at every size.
int AdvancePx(const Glyph& g, Scale s) {
    return (g.advance * s.x4 + 2) >> 2;
}

int WidthPx(const std::string& text, Scale s) {
    int w = 0;
    for (unsigned char c : text) w += AdvancePx(GlyphFor(c), s);
    return w;
}

}  // namespace

int16_t TextWidth(const std::string& text) {
    return int16_t(WidthPx(text, ScaleFor(state().text.size)));
}

int16_t TextHeight(const std::string& /*text*/) {
    Scale s = ScaleFor(state().text.size);
    return int16_t((kLineRows * s.y4 + 2) >> 2);
}

void OutTextXY(int16_t x, int16_t y, const std::string& text) {
    if (!Drawing()) return;
    const TextSettings& t = state().text;
    Scale s = ScaleFor(t.size);
    int w = TextWidth(text);
    // Along the text: where the first glyph starts.
    int along = 0;
    if (t.horiz == CenterText) along = -(w / 2);
    if (t.horiz == RightText) along = -w;
    // Across: where grid row 0 lies relative to the given point. The top of
    // a line is one blank row above the capitals, so text placed by its top
    // sits inside a box of that top instead of touching it.
    int across = 0;
    if (t.vert == TopText) across = Scaled(1, s.y4);
    // Centred: the middle of the capitals (grid row 2.5) on y, the half
    // pixel rounded down, which sits captions in the middle of a button.
    if (t.vert == VCenterText) across = -(((kCapRows - 1) * s.y4) >> 3);
    if (t.vert == BottomText) across = -Scaled(kCapRows - 1, s.y4);
    uint8_t c = uint8_t(state().color);
    int pen = 0;
    for (unsigned char ch : text) {
        const Glyph& g = GlyphFor(ch);
        int gx = along + pen;
        for (const Stroke& st : g.strokes) {
            int ax = gx + Scaled(st.x1, s.x4), ay = across + Scaled(st.y1, s.y4);
            int bx = gx + Scaled(st.x2, s.x4), by = across + Scaled(st.y2, s.y4);
            if (t.direction == HorizDir)
                RawLine(x + ax, y + ay, x + bx, y + by, c);
            else  // upwards: the text's x runs up the screen, its y to the right
                RawLine(x + ay, y - ax, x + by, y - bx, c);
        }
        pen += AdvancePx(g, s);
    }
    Changed();
}

}  // namespace graph
