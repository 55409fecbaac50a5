// Button controls: push buttons (the default one drawn thicker), check boxes,
// group boxes and owner-drawn buttons.
#pragma once

#include "platform/win/windows.h"

namespace win {

struct Painter;
struct Window;

struct ButtonState {
    int check = 0;         // a check box's BST_ value
    bool pressed = false;  // the mouse button went down on it and is still down
};

// The BS_ type of a button's style.
int ButtonType(const Window& w);
bool IsPushButton(const Window& w);
bool IsGroupBox(const Window& w);
// What a click does: an automatic check box turns over, and the dialog hears
// BN_CLICKED. Nothing for a disabled or hidden button or another kind of window.
void ClickButton(Window& w);
void PaintButton(Window& dlg, Window& w, const Painter& p);
LRESULT ButtonProc(Window& w, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace win
