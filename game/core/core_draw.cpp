#include "game/core/core_draw.h"

#include "game/kit/graphics_start.h"
#include "platform/graph/graph.h"

namespace game {

void PutTile(int16_t x, int16_t y, int image, bool xorPut) {
    gfx::PutImage(x, y, TileImages[image], xorPut ? gfx::XorPut : gfx::CopyPut);
}

void PutFlameTile(int16_t x, int16_t y, int color, int look) {
    gfx::PutImage(x, y, FlameImages[color][look], gfx::CopyPut);
}

}  // namespace game
