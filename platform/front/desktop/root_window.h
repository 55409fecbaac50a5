// The root window of the X display SDL has open, apart from the rest of the
// desktop window since the X headers it takes define names of their own
// (None, Bool, Status) that other headers use.
#pragma once

#include <cstdint>

namespace front {

// The root window's id; 0 when the display is not an X display.
uint64_t DisplayRootWindow();

}  // namespace front
