// Keys of a web page as BIOS key codes. The page reports a key press as the
// DOM gives it (its "key" and "code" names and the modifiers held); the
// codes come from the same table the automation script and the other front
// ends use (pc::keys).
#pragma once

#include <cstdint>
#include <string>

namespace front::page {

struct KeyPress {
    std::string key;   // KeyboardEvent.key: "a", "A", "Enter", "ArrowUp", "F1" ...
    std::string code;  // KeyboardEvent.code: "KeyA", "Digit1", "Numpad8" ...
    bool shift = false, ctrl = false, alt = false;
};

// The BIOS key code of a key press: scan code high, character low. 0 for
// keys the PC keyboard has no code for (a lone Shift, a character a US PC
// keyboard cannot type).
uint16_t BiosCodeOf(const KeyPress& k);

// BIOS shift flags (0040:0017) for the modifiers held; keeps `old`'s
// scroll-lock and insert bits.
uint8_t ShiftFlagsFor(bool shift, bool ctrl, bool alt, uint8_t old);

}  // namespace front::page
