// The message queue: posted messages and input, the quit request, and the
// loop that runs until something is done.
#pragma once

#include <functional>

#include "platform/win/windows.h"

namespace win {

// Queues a message with the state of Alt and Shift it was sent with.
void PostInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool alt, bool shift);
// Queues a key message for whatever has the focus when it is taken.
void PostToFocus(UINT msg, WPARAM wp, LPARAM lp, bool alt, bool shift);
// Drops what was posted to a window that goes away.
void ForgetMessagesOf(HWND hwnd);
// Runs messages until `done` says so or the queue is told to quit. False
// when WM_QUIT came (it is posted again for the outer loop).
bool PumpUntil(const std::function<bool()>& done, HWND dialog);
void ResetQueue();

}  // namespace win
