// The system timer: SetTimer's timers, in steps of its resolution.
#pragma once

#include <cstdint>

#include "platform/win/windows.h"

namespace win {

// Kills every timer of a window that goes away.
void KillTimersOf(HWND hwnd);
// The WM_TIMER of the first timer due at `now` (its point left alone); false
// when none is due.
bool TakeDueTimer(uint64_t now, MSG& msg);
// The earliest time a timer is due, no later than `until`.
uint64_t NextTimerDue(uint64_t until);
void ResetTimers();

}  // namespace win
