// The BIOS keyboard: the type-ahead buffer in the BIOS data area, the shift
// flags and INT 16h. The front end pushes keys; programs take them.
#pragma once

#include <cstdint>

namespace pc::bios {

// BIOS key code: scan code in the high byte, character in the low byte.
// Returns false when the type-ahead buffer is full.
bool PushKey(uint16_t code);
bool KeyWaiting();     // INT 16h AH=01h, without polling the front end
uint16_t TakeKey();    // INT 16h AH=00h, blocks (polling the front end)
uint16_t PeekKey();    // the next key without taking it, 0 when none
void FlushKeys();      // empties the type-ahead buffer
uint8_t ShiftFlags();  // 0040:0017
void SetShiftFlags(uint8_t flags);
// Points INT 16h at the keyboard service; ResetMachine calls it.
void InstallKeyboardService();

}  // namespace pc::bios
