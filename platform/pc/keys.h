// BIOS key codes (scan code in the high byte, character in the low byte) of
// a US keyboard, for the front ends that turn host keys into them.
#pragma once

#include <cstdint>
#include <string>

namespace pc::keys {

// The keys that are not characters, and those the front ends name.
inline constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kSpace = 0x3920, kTab = 0x0F09,
                          kShiftTab = 0x0F00, kBackspace = 0x0E08, kDel = 0x5300, kIns = 0x5200,
                          kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00,
                          kHome = 0x4700, kEnd = 0x4F00, kPgUp = 0x4900, kPgDn = 0x5100;
// F1..F10 have scan codes 3Bh..44h; F11 and F12 came later, at 85h and 86h.
inline constexpr uint16_t kF1 = 0x3B00, kF11 = 0x8500, kF12 = 0x8600;
// Function key n (1..12); 0 for any other n.
constexpr uint16_t FunctionKey(int n) {
    return n >= 1 && n <= 10 ? uint16_t(kF1 + ((n - 1) << 8))
           : n == 11         ? kF11
           : n == 12         ? kF12
                             : uint16_t(0);
}

// The code of a printable character as the BIOS reports it (for example
// 'a' -> 1E61h, 'A' -> 1E41h, ' ' -> 3920h); 0 for other bytes.
uint16_t CharCode(unsigned char c);
// Ctrl plus a letter (Ctrl+C -> 2E03h); 0 for anything else.
uint16_t CtrlCode(unsigned char letter);
// Alt plus a letter or digit: character 0, the key's scan code.
uint16_t AltCode(unsigned char c);
// A named key of the automation script: "Enter", "Esc", "Space", "Tab",
// "ShiftTab", "Backspace", "Del", "Ins", "Up", "Down", "Left", "Right",
// "Home", "End", "PgUp", "PgDn", "F1".."F12", "Alt+" and a letter or digit,
// or a single printable character. 0 when the name is unknown.
uint16_t NamedCode(const std::string& name);

}  // namespace pc::keys
