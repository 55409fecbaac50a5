// What the control kinds of a dialog share: the messages every control
// answers, painting by kind, and the notices they send their dialog.
#pragma once

#include "platform/win/windows.h"

namespace win {

struct Painter;
struct Window;

// Shown and enabled.
bool IsUsable(const Window& w);
// A control that takes the keyboard focus when usable (not a label or a group box).
bool TakesFocus(const Window& w);
// Sends the control's dialog WM_COMMAND with the notification code.
void Notify(Window& ctl, int code);
// The height of a line of dialog text.
int LineHeight();
// The window procedure of every control kind.
LRESULT ControlProc(Window& w, UINT msg, WPARAM wp, LPARAM lp);
// Draws a control of the dialog `dlg` (an open list is drawn separately).
void PaintControl(Window& dlg, Window& w, const Painter& p);

}  // namespace win
