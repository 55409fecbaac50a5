// Drop-down list controls: the selection, the open list and its highlight,
// keys and letters, the mouse, the CB_ messages and their look.
#include "platform/win/combo_box.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/control.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/host.h"
#include "platform/win/painter.h"
#include "platform/win/window.h"

namespace win {

namespace {

// Taken off the right of both the field and the open list, so the list ends where the arrow button
// begins.
constexpr int kArrowWidth = 17;

void ComboSelect(Window& combo, int index) {
    ComboState& c = StateOf<ComboState>(combo);
    // The clamp below needs at least one entry, as its upper bound would otherwise be -1. It lets
    // ComboKey step past either end: with three entries and the last selected, Down asks for 3,
    // gets 2 and returns with no notice.
    if (c.items.empty()) return;
    index = std::clamp(index, 0, int(c.items.size()) - 1);
    if (index == c.cursel) return;
    c.cursel = index;
    RepaintDialogOf(combo);
    Notify(combo, CBN_SELCHANGE);
}

// A click on the field opens the list; on an open list it chooses the entry
// under the pointer, or closes the list outside it.
void ComboClick(Window& combo, LPARAM lp) {
    ComboState& c = StateOf<ComboState>(combo);
    SetFocus(ToHandle(&combo));
    if (!c.dropped) {
        ComboDrop(combo, true);
        return;
    }
    RECT on = ClientOnScreen(combo);
    // The message gives y relative to the control, while the list rectangle is in screen
    // coordinates.
    int y = on.top + int(short(HIWORD(lp)));
    RECT l = ComboListRect(combo);
    if (y >= l.top && y < l.bottom) {
        // Undoes the layout of PaintComboList: a one-pixel border, then rows of LineHeight() + 1.
        // With a line height of 16, a click 20 pixels below the list's top gives 19 / 17, row 1.
        // The bottom border works out one row too far, so the range test leaves the highlight
        // where it was.
        int row = (y - l.top - 1) / (LineHeight() + 1);
        if (row >= 0 && row < int(c.items.size())) c.hot = row;
        ComboChoose(combo);
    } else {
        ComboDrop(combo, false);
    }
}

// Keeps the pixels the list is about to cover.
void SaveUnderList(Window& combo) {
    ComboState& c = StateOf<ComboState>(combo);
    const Desktop& d = desktop();
    RECT r = ComboListRect(combo);
    // Remembered because ComboListRect depends on the number of entries, which can change while
    // the list is open.
    c.underRect = r;
    c.under.clear();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            c.under.push_back(x >= 0 && y >= 0 && x < d.width && y < d.height
                                  ? d.pixels[size_t(y) * size_t(d.width) + size_t(x)]
                                  : 0);
}

void PaintArrowButton(const Painter& p, const RECT& r, bool down) {
    p.Frame(r.left, r.top, r.right, r.bottom, kBlack);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    p.Fill(in.left, in.top, in.right, in.bottom, kLtGray);
    if (!down) {
        p.HLine(in.left, in.right - 1, in.top, kWhite);
        p.VLine(in.left, in.top, in.bottom - 1, kWhite);
        p.HLine(in.left, in.right, in.bottom - 1, kGray);
        p.VLine(in.right - 1, in.top, in.bottom, kGray);
    }
    int cx = (in.left + in.right) / 2, cy = (in.top + in.bottom) / 2 - 2;
    // The arrow's rows are 7, 5, 3 and 1 pixels wide, from the top down, and the bar under it is 7
    // wide.
    for (int k = 0; k < 4; ++k) p.HLine(cx - 3 + k, cx + 4 - k, cy + k, kBlack);
    p.HLine(cx - 3, cx + 4, cy + 5, kBlack);
}

}  // namespace

bool IsOpenList(const Window& w) {
    return w.kind == Kind::Combo && StateOf<ComboState>(w).dropped;
}

RECT ComboFieldRect(const Window& combo) {
    RECT r = ClientOnScreen(combo);
    // The field has a fixed height in dialog units, whatever the height of the control's own
    // rectangle.
    r.bottom = r.top + DluY(12);
    return r;
}

RECT ComboListRect(const Window& combo) {
    RECT f = ComboFieldRect(combo);
    // An empty list still opens, as a box one row high. Three entries at a line height of 16 take
    // 3 * 17 + 2 = 53 pixels, the 2 being the borders.
    int rows = std::max<int>(1, int(StateOf<ComboState>(combo).items.size()));
    return RECT{f.left, f.bottom, f.right - kArrowWidth, f.bottom + rows * (LineHeight() + 1) + 2};
}

// Outside its dialog the list lay over whatever was there; inside, the
// dialog paints itself again.
void RestoreUnderList(Window& combo) {
    ComboState& c = StateOf<ComboState>(combo);
    // Nothing is saved unless the list is open, and the pixels are dropped after use, so a second
    // call does nothing.
    if (c.under.empty()) return;
    Desktop& d = desktop();
    // If the dialog can no longer be found, every saved pixel on the screen is put back.
    const Window* dlg = Find(combo.parent);
    RECT r = c.underRect;
    size_t i = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++i)
            if (x >= 0 && y >= 0 && x < d.width && y < d.height &&
                !(dlg && Inside(dlg->rect, x, y)))
                d.pixels[size_t(y) * size_t(d.width) + size_t(x)] = c.under[i];
    c.under.clear();
    d.Touch(r.left, r.top, r.right, r.bottom);
    ScreenTouched();
}

void ComboDrop(Window& combo, bool open) {
    ComboState& c = StateOf<ComboState>(combo);
    // Saved only on the change from closed to open, and before anything is painted; saving again
    // with the list open would keep a picture of the list itself.
    if (open && !c.dropped) SaveUnderList(combo);
    c.dropped = open;
    // The highlight starts on the selection, or on the first entry when there is none. Closing
    // this way leaves the selection alone, so a moved highlight is forgotten.
    c.hot = c.cursel < 0 ? 0 : c.cursel;
    if (!open) RestoreUnderList(combo);
    RepaintDialogOf(combo);
}

void ComboKey(Window& combo, int vk) {
    ComboState& c = StateOf<ComboState>(combo);
    int n = int(c.items.size());
    // In an open list only the highlight moves; the selection and the notice wait for ComboChoose.
    // With no entries Down and End leave the highlight at -1, which ComboChoose refuses.
    if (c.dropped) {
        if (vk == VK_UP || vk == VK_LEFT)
            c.hot = std::max(0, c.hot - 1);
        else if (vk == VK_DOWN || vk == VK_RIGHT)
            c.hot = std::min(n - 1, c.hot + 1);
        else if (vk == VK_HOME)
            c.hot = 0;
        else if (vk == VK_END)
            c.hot = n - 1;
        RepaintDialogOf(combo);
        return;
    }
    // With nothing selected (-1), Up and Down both select the first entry.
    int at = c.cursel;
    if (vk == VK_UP || vk == VK_LEFT)
        ComboSelect(combo, at < 0 ? 0 : at - 1);
    else if (vk == VK_DOWN || vk == VK_RIGHT)
        ComboSelect(combo, at + 1);
    else if (vk == VK_HOME)
        ComboSelect(combo, 0);
    else if (vk == VK_END)
        ComboSelect(combo, n - 1);
}

void ComboChar(Window& combo, char ch) {
    ComboState& c = StateOf<ComboState>(combo);
    int n = int(c.items.size());
    int from = c.dropped ? c.hot : c.cursel;
    for (int step = 1; step <= n; ++step) {
        // The search begins after the current entry, wraps round and ends on that entry itself.
        // With Ada, Bob, Alf and Ada selected, an A goes to Alf, and the next A wraps back to Ada.
        // With no selection it begins at entry 0.
        int i = ((from < 0 ? -1 : from) + step) % n;
        if (!c.items[size_t(i)].empty() &&
            std::tolower(uint8_t(c.items[size_t(i)][0])) == std::tolower(uint8_t(ch))) {
            if (c.dropped) {
                c.hot = i;
                RepaintDialogOf(combo);
            } else {
                ComboSelect(combo, i);
            }
            return;
        }
    }
}

void ComboChoose(Window& combo) {
    ComboState& c = StateOf<ComboState>(combo);
    int hot = c.hot;
    // The list is closed and the selection stored before the notice, so a dialog asking
    // CB_GETDROPPEDSTATE or CB_GETCURSEL in its handler sees the final state. Choosing the entry
    // already selected sends no notice.
    c.dropped = false;
    RestoreUnderList(combo);
    if (hot >= 0 && hot < int(c.items.size()) && hot != c.cursel) {
        c.cursel = hot;
        RepaintDialogOf(combo);
        Notify(combo, CBN_SELCHANGE);
    }
    RepaintDialogOf(combo);
}

void PaintComboField(const Window& w, const Painter& p) {
    const ComboState& c = StateOf<ComboState>(w);
    bool focused = GetFocus() == ToHandle(&w);
    uint32_t ink = (w.style & WS_DISABLED) ? kGray : kBlack;
    RECT f = ComboFieldRect(w);
    p.Fill(f.left, f.top, f.right - kArrowWidth, f.bottom, kWhite);
    // The frame reaches one pixel into the arrow button's area, so that the two share a single
    // black line.
    p.Frame(f.left, f.top, f.right - kArrowWidth + 1, f.bottom, kBlack);
    if (c.cursel >= 0 && c.cursel < int(c.items.size())) {
        int ty = f.top + (int(f.bottom - f.top) - LineHeight()) / 2;
        const std::string& text = c.items[size_t(c.cursel)];
        if (focused) {
            p.Fill(f.left + 2, f.top + 2, f.right - kArrowWidth - 1, f.bottom - 2, kCaption);
            p.Text(text, f.left + 3, ty, kWhite);
        } else {
            p.Text(text, f.left + 3, ty, ink);
        }
    }
    PaintArrowButton(p, RECT{f.right - kArrowWidth, f.top, f.right, f.bottom}, c.dropped);
}

void PaintComboList(const Window& w, const Painter& p) {
    const ComboState& c = StateOf<ComboState>(w);
    RECT l = ComboListRect(w);
    p.Fill(l.left, l.top, l.right, l.bottom, kWhite);
    p.Frame(l.left, l.top, l.right, l.bottom, kBlack);
    int lh = LineHeight() + 1;
    for (size_t i = 0; i < c.items.size(); ++i) {
        // ComboClick turns a pointer position back into a row with this same arithmetic, so the
        // two must change together.
        int y = l.top + 1 + int(i) * lh;
        if (int(i) == c.hot) {
            p.Fill(l.left + 1, y, l.right - 1, y + lh, kCaption);
            p.Text(c.items[i], l.left + 3, y, kWhite);
        } else {
            p.Text(c.items[i], l.left + 3, y, kBlack);
        }
    }
}

LRESULT ComboProc(Window& w, UINT msg, WPARAM wp, LPARAM lp) {
    ComboState& c = StateOf<ComboState>(w);
    switch (msg) {
        case CB_ADDSTRING:
            // A null pointer adds an empty entry. The answer is the new entry's index.
            c.items.push_back(lp ? reinterpret_cast<LPCSTR>(lp) : "");
            return LRESULT(c.items.size() - 1);
        case CB_RESETCONTENT:
            c.items.clear();
            c.cursel = -1;
            RepaintDialogOf(w);
            return 0;
        case CB_GETCOUNT:
            return LRESULT(c.items.size());
        case CB_SETCURSEL:
            // An index out of range, -1 included, clears the selection and answers CB_ERR. Unlike
            // ComboSelect, setting it by message sends the dialog no CBN_SELCHANGE.
            if (intptr_t(wp) < 0 || size_t(wp) >= c.items.size()) {
                c.cursel = -1;
                RepaintDialogOf(w);
                return CB_ERR;
            }
            c.cursel = int(wp);
            RepaintDialogOf(w);
            return LRESULT(wp);
        case CB_GETCURSEL:
            return c.cursel < 0 ? CB_ERR : c.cursel;
        case CB_GETLBTEXT:
            // As an unsigned number, -1 is larger than any count and is refused here too.
            if (size_t(wp) >= c.items.size() || !lp) return CB_ERR;
            std::strcpy(reinterpret_cast<char*>(lp), c.items[size_t(wp)].c_str());
            return LRESULT(c.items[size_t(wp)].size());
        case CB_SHOWDROPDOWN:
            ComboDrop(w, wp != 0);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return c.dropped;
        case WM_LBUTTONDOWN:
            if (IsUsable(w)) ComboClick(w, lp);
            return 0;
        default:
            return 0;
    }
}

}  // namespace win
