// The few drawing calls the rules make, in the game's own terms: a sprite
// put at a screen place (areas are filled with the kit's FillWithRole).
// They keep the field logic free of the graphics library's details.
#pragma once

#include <cstdint>

namespace game {

// Puts TileImages[image] (1..3 drops, 4..6 splashes) at (x, y), with copy
// or with exclusive-or.
void PutTile(int16_t x, int16_t y, int image, bool xorPut);
// Puts FlameImages[colour][look] at (x, y) with copy.
void PutFlameTile(int16_t x, int16_t y, int color, int look);

}  // namespace game
