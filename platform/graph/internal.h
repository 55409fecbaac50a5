// State shared by the parts of the graphics library.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graph/graph.h"

namespace graph::detail {

struct GraphState {
    Adapter adapter = Adapter::Vga;
    bool adapterSet = false;  // false: read ZINE_ADAPTER at first use
    bool fontRegistered = false;
    bool cgaRegistered = false;
    bool egaRegistered = false;
    bool on = false;
    Driver driver = Driver::EGA;
    int16_t result = Ok;
    int16_t color = 15;
    int16_t fillColor = 15;
    FillPattern fill = SolidFill;
    TextSettings text = {};
    std::array<uint8_t, kWidth* kHeight> pixels = {};
    std::array<uint32_t, 16> palette = {};
    Faults faults = {};
};
GraphState& state();

// Records a failure for GraphResult.
inline void Fail(int16_t code) {
    state().result = code;
}
// Whether drawing may go ahead; records NotInitialised when not.
bool Drawing();
// The screen changed: tell the front end.
void Changed();
// A colour reduced to the mode's range.
uint8_t ModeColor(int16_t c);
inline void Plot(int x, int y, uint8_t c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
        state().pixels[size_t(y) * kWidth + size_t(x)] = c;
}
// Draws a line without the Drawing/Changed bookkeeping.
void RawLine(int x1, int y1, int x2, int y2, uint8_t c);

}  // namespace graph::detail
