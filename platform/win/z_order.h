// The stack of top-level windows: which lies over which, and which is active.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/windows.h"

namespace win {

struct Window;

// Top-level windows, topmost first.
std::vector<HWND>& zOrder();
void PutOnTop(HWND hwnd);
void RemoveFromZ(HWND hwnd);
// True when screen pixel x, y of window w is not covered by a window above it.
bool Uncovered(const Window& w, int x, int y);
// A pixel window w draws where a window above covers it: when that window is
// a dialog keeping the pixels beneath it, the pixel goes there, so closing
// the dialog shows w as it is now, not as it was when the dialog opened.
void DrawBeneath(const Window& w, int x, int y, uint32_t rgb);
// True when no other top-level window lies above w's: all of it is uncovered.
bool NothingAbove(const Window& w);
// A window that goes away stops being the active one.
void ForgetActive(HWND hwnd);
void ResetZOrder();

}  // namespace win
