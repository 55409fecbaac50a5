// The dialog face of the web edition: Liberation Sans at the window's size,
// rasterised on the build machine by the same font library the window uses
// (tools/face_atlas.cpp) and shipped with the site as a small file. It holds,
// for the regular and the bold style, every glyph of code points 32..255 as
// the set pixels it draws, its advance and extent, and the pair kerning the
// font library applies, so a line comes out as in the window.
//
// The file ("ZFACE2"):
//   magic "ZFACE2", u8 line height, u8 top (rows the library's line has
//   above the dialog line), then for each style (regular, bold):
//     224 glyphs, each: i8 advance, i8 left, i8 right, u16 dots, then that
//     many (i8 x, i8 y) pairs, x from the pen, y from the line's top;
//     u16 pairs, then that many (u8 first, u8 second, i16 kerning in
//     1/64 pixel). The pen adds the kerning up along the line; each glyph
//     stands at the whole pixel at or left of its pen.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/host.h"

namespace front {

class AtlasFace : public win::TextFace {
  public:
    // Reads a face file's bytes; false with a message when they are not one.
    bool Parse(const std::string& bytes, std::string& error);

    int Height() override { return height_; }
    int Width(const std::string& text, bool bold) override;
    void Draw(const std::string& text, bool bold, int x, int y,
              const std::function<void(int, int)>& plot) override;

  private:
    struct Glyph {
        int advance = 0, left = 0, right = 0;
        std::vector<std::pair<int8_t, int8_t>> dots;
    };
    struct Style {
        Glyph glyphs[224];
        std::map<std::pair<uint8_t, uint8_t>, int> kerning;
    };
    // Pen positions of each character and the line's left edge and width.
    void Layout(const std::string& text, const Style& s, std::vector<int>& pens, int& left,
                int& width) const;
    const Glyph* GlyphOf(const Style& s, uint8_t c) const;

    int height_ = 13, top_ = 0;
    Style styles_[2];
};

// Reads the face file at `path` and installs it for the Windows layer;
// false (the layer keeps its measuring-only face) when it cannot.
bool InstallAtlasFace(const std::string& path, std::string& error);

}  // namespace front
