// The two sprite sets (built from game/art at build time) and the image
// slots that drawing code uses.
#include "game/art/sprite_sets.h"
#include "game/kit/graphics_start.h"

namespace game {

ImageData TileImages[15] = {};
ImageData FlameImages[4][3] = {};
ImageData BackgroundImage = nullptr;

ImageData SpriteImage(uint8_t displayKind, int number) {
    if (number < 1 || number > kSpriteCount) return nullptr;
    return displayKind == DisplayEga ? art::kEgaSprites[number] : art::kCgaSprites[number];
}

void SelectSpriteSet() {
    for (int i = 1; i <= 6; ++i) TileImages[i] = SpriteImage(DisplayKind, i);
    for (int k = 1; k <= 3; ++k) {
        FlameImages[k][1] = SpriteImage(DisplayKind, 6 + k);
        FlameImages[k][2] = SpriteImage(DisplayKind, 9 + k);
    }
    for (int i = 7; i <= 14; ++i) TileImages[i] = SpriteImage(DisplayKind, i + 6);
    BackgroundImage = SpriteImage(DisplayKind, 21);
}

}  // namespace game
