// What a front end shows. The graphics, text and window layers publish
// their screen here; a front end renders whatever is published.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

struct Screen {
    enum Kind { None, Pixels, Text } kind = None;
    // Pixels: width x height, rendered as 0xRRGGBB by render().
    int width = 0, height = 0;
    std::function<void(std::vector<uint32_t>& rgb)> render;
    // Text: rows x cols cells of character (code page 437) and attribute
    // at the given segment of video memory; mono selects the monochrome look.
    int rows = 25, cols = 80;
    uint16_t segment = 0xB800;
    bool mono = false;
    int cursorRow = 0, cursorCol = 0;
    bool cursorHidden = false;
    // Bumped by the owner on every change, so front ends redraw only then.
    uint32_t generation = 0;
};
Screen& screen();
void ScreenChanged();  // generation++

}  // namespace pc
