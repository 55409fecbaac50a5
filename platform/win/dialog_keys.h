// Keyboard navigation of a dialog: tab order, groups and hot letters
// (IsDialogMessage itself is in windows.h).
#pragma once

#include "platform/win/windows.h"

namespace win {

struct Window;

// The next (or previous) control in tab order that can take the focus.
HWND NextTabItem(Window& dlg, HWND from, bool back);

}  // namespace win
