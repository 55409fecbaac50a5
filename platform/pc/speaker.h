// The PC speaker: a tone at a frequency, or silence. The front end plays it.
#pragma once

#include <cstdint>

namespace pc::speaker {

void Sound(uint32_t hz);
void NoSound();

}  // namespace pc::speaker
