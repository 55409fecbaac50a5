// BIOS key codes (scan code in the high byte, character in the low byte) of
// a US keyboard, for the front ends that turn host keys into them.
#pragma once

#include <cstdint>
#include <string>

namespace pc::keys {

// The code of a printable character as the BIOS reports it (for example
// 'a' -> 1E61h, 'A' -> 1E41h, ' ' -> 3920h); 0 for other bytes.
uint16_t CharCode(unsigned char c);
// Ctrl plus a letter (Ctrl+C -> 2E03h); 0 for anything else.
uint16_t CtrlCode(unsigned char letter);
// Alt plus a letter or digit: character 0, the key's scan code.
uint16_t AltCode(unsigned char c);
// A named key of the automation script: "Enter", "Esc", "Space", "Tab",
// "ShiftTab", "Backspace", "Del", "Ins", "Up", "Down", "Left", "Right",
// "Home", "End", "PgUp", "PgDn", "F1".."F10", "Alt+" and a letter or digit,
// or a single printable character. 0 when the name is unknown.
uint16_t NamedCode(const std::string& name);

}  // namespace pc::keys
