// Edit controls: one line of typed text, shown as stars for a password.
#pragma once

#include <cstddef>

#include "platform/win/windows.h"

namespace win {

struct Painter;
struct Window;

struct EditState {
    size_t limit = 255;  // the most characters it takes
};

// A typed character: Backspace takes the last one away, printable ones are
// added up to the limit.
void EditChar(Window& w, char c);
void PaintEdit(const Window& w, const Painter& p);
LRESULT EditProc(Window& w, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace win
