// Edit controls: typing, the limit, the focus by mouse and their look (a
// password shows as stars, the caret after the text).
#include "platform/win/edit.h"

#include <algorithm>

#include "platform/win/control.h"
#include "platform/win/dialog.h"
#include "platform/win/painter.h"
#include "platform/win/window.h"

namespace win {

void EditChar(Window& w, char c) {
    // The limit stops additions only: Backspace still works on a full field, and text already
    // longer is not cut.
    size_t limit = StateOf<EditState>(w).limit;
    if (c == '\b') {
        if (!w.text.empty()) w.text.pop_back();
    } else if (uint8_t(c) >= 0x20 && w.text.size() < limit) {
        w.text += c;
    }
    RepaintDialogOf(w);
}

void PaintEdit(const Window& w, const Painter& p) {
    RECT r = ClientOnScreen(w);
    uint32_t ink = (w.style & WS_DISABLED) ? kGray : kBlack;
    int lh = LineHeight();
    p.Fill(r.left, r.top, r.right, r.bottom, kWhite);
    p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
    // Only this copy is starred; the window keeps the real text.
    std::string shown = (w.style & ES_PASSWORD) ? std::string(w.text.size(), '*') : w.text;
    int ty = r.top + (int(r.bottom - r.top) - lh) / 2;
    Painter inner = p;
    // The caller's clip is narrowed to the inside of the border, so long text is cut before it
    // reaches the frame.
    inner.clip = RECT{std::max(p.clip.left, r.left + 1), std::max(p.clip.top, r.top + 1),
                      std::min(p.clip.right, r.right - 1), std::min(p.clip.bottom, r.bottom - 1)};
    inner.Text(shown, r.left + 3, ty, ink);
    if (GetFocus() == ToHandle(&w)) {
        // The caret is measured on what is shown, stars included: five characters of 6 pixels put
        // it at left + 33.
        int cx = r.left + 3 + TextWidth(shown);
        inner.VLine(cx, ty, ty + lh, kBlack);
    }
}

LRESULT EditProc(Window& w, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case EM_LIMITTEXT:
            // A limit of zero means the default maximum, not a field that takes nothing.
            StateOf<EditState>(w).limit = wp ? size_t(wp) : 30000;
            return 0;
        case WM_CHAR:
            EditChar(w, char(wp));
            return 0;
        case WM_LBUTTONDOWN:
            if (IsUsable(w)) SetFocus(ToHandle(&w));
            return 0;
        default:
            return 0;
    }
}

}  // namespace win
