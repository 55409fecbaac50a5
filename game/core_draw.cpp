#include "game/core_draw.h"

#include "game/graphics_start.h"
#include "platform/graph/graph.h"

namespace pyrocat {

void PutTile(int16_t x, int16_t y, int image, bool xorPut) {
    gfx::PutImage(x, y, TileImages[image], xorPut ? gfx::XorPut : gfx::CopyPut);
}

void PutFlameTile(int16_t x, int16_t y, int colour, int look) {
    gfx::PutImage(x, y, FlameImages[colour][look], gfx::CopyPut);
}

void FillWithRole(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int role) {
    gfx::SetFillStyle(gfx::SolidFill, ColorScheme[role]);
    gfx::Bar(x1, y1, x2, y2);
}

}  // namespace pyrocat
