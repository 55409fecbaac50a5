// The two sprite sets in the graphics library's stored-image form, built
// from the .art sources of this folder at build time. Index 0 is unused.
#pragma once

#include <cstdint>

namespace game::art {

extern const uint8_t* const kEgaSprites[22];
extern const uint8_t* const kCgaSprites[22];

}  // namespace game::art
