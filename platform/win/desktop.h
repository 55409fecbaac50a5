// The screen the windows draw on (desktop() and StartDesktop are in host.h):
// what the layer's files call when they change it.
#pragma once

namespace win {

// Tells the front end that the screen changed.
void ScreenTouched();

}  // namespace win
