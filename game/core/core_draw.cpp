/*
 * Looks up a sprite by number and puts it on screen; a second exclusive-or put at the same place
 * undoes the first.
 */
#include "game/core/core_draw.h"

#include "game/kit/graphics_start.h"
#include "platform/graph/graph.h"

namespace game {

void PutTile(int16_t x, int16_t y, int image, bool xorPut) {
    graph::PutImage(x, y, TileImages[image], xorPut ? graph::XorPut : graph::CopyPut);
}

void PutFlameTile(int16_t x, int16_t y, int color, int look) {
    graph::PutImage(x, y, FlameImages[color][look], graph::CopyPut);
}

}  // namespace game
