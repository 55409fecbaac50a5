// The game's keyboard: BIOS keys (INT 16h) read into one command code.
#pragma once

#include <cstdint>

namespace game {

// The current command code: a key's non-zero character, or 300 + scan code
// for an extended key; 255 means nothing chosen yet.
extern int16_t KeyCode;

enum : int16_t {
    KeyNone = 255,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyEsc = 27,
    KeySpace = 32,
    KeyF1 = 359,
    KeyF2 = 360,
    KeyF4 = 362,
    KeyF5 = 363,
    KeyF6 = 364,
    KeyF9 = 367,
    KeyF10 = 368,
    KeyHome = 371,
    KeyUp = 372,
    KeyPgUp = 373,
    KeyLeft = 375,
    KeyRight = 377,
    KeyEnd = 379,
    KeyDown = 380,
    KeyPgDn = 381,
    KeyDel = 383,
};

// True when a key is waiting in the type-ahead buffer (INT 16h function 1).
bool KeyPressed();
// Waits for a key and stores its code in KeyCode (extended keys: 300 + scan).
void ReadKeyCode();
// Codes below 300 turned into capitals (letters only change).
int16_t UpperKeyCode(int16_t code);
// Throws away the keys waiting in the type-ahead buffer.
void FlushKeyboard();

}  // namespace game
