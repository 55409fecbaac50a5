// The host's keys as the PC's: SDL key codes and modifiers to BIOS key
// codes and shift flags.
#pragma once

#include <cstdint>

namespace front {

// Host key to BIOS key code. `key` is an SDL key code, `mod` SDL modifier
// bits. Returns 0 for keys that arrive as text instead (plain printable
// characters) and for keys the PC keyboard does not have.
uint16_t KeyToBios(int32_t key, uint16_t mod);
// BIOS shift flags (0040:0017) for SDL modifier bits; keeps `old`'s
// scroll-lock and insert bits.
uint8_t ShiftFlagsFor(uint16_t mod, uint8_t old);

}  // namespace front
