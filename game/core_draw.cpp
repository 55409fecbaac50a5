/*
 * Puts stored tile and flame pictures on the screen; a second XOR put at the same spot undoes the
 * first.
 */
#include "game/core_draw.h"

#include "game/graphics_start.h"
#include "platform/graph/graph.h"

namespace pyrocat {

void PutTile(int16_t x, int16_t y, int image, bool xorPut) {
    graph::PutImage(x, y, TileImages[image], xorPut ? graph::XorPut : graph::CopyPut);
}

void PutFlameTile(int16_t x, int16_t y, int colour, int look) {
    graph::PutImage(x, y, FlameImages[colour][look], graph::CopyPut);
}

}  // namespace pyrocat
