// Input from the front ends (the Report functions of host.h): the pointer,
// the window under it, and the keyboard focus.
#pragma once

#include "platform/win/windows.h"

namespace win {

// The window or control at screen pixel x, y (an open drop-down list lies
// over the rest of its dialog; labels and group boxes let the dialog have it).
HWND WindowAt(int x, int y);
// Where the pointer is, in screen pixels.
POINT PointerPos();
// When hwnd has the focus, nothing has it any more.
void DropFocus(HWND hwnd);
// The pointer on a new screen of that size: the virtual PC's mouse driver
// is set up for it and the pointer taken from it.
void StartPointer(int width, int height);
void ResetInput();

}  // namespace win
