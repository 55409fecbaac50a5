// The stack of top-level windows: which lies over which, showing and hiding
// them (a dialog keeps the pixels beneath it, another window has the
// desktop and the windows below repaint), and which one is active.
#include "platform/win/z_order.h"

#include <algorithm>

#include "platform/win/desktop.h"
#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/painter.h"
#include "platform/win/window.h"

namespace win {

namespace {

// Order and activation are kept apart: SetForegroundWindow changes active without moving anything
// in z, so the active window need not be the front one.
struct Stack {
    std::vector<HWND> z;  // topmost first
    HWND active = nullptr;
};
Stack& Z() {
    static Stack s;
    return s;
}

// Pixels lie row by row: on a desktop 640 wide, x 3 and y 2 give 2 * 640 + 3 = 1283. Callers check
// the bounds first.
size_t PixelIndex(const Desktop& d, int x, int y) {
    return size_t(y) * size_t(d.width) + size_t(x);
}

// A dialog keeps the pixels beneath it (0 off the screen).
void SaveBeneath(DialogState& dialog, const RECT& r) {
    Desktop& d = desktop();
    dialog.savedRect = r;
    dialog.saved.clear();
    // Off-screen pixels get an entry too, so the position in saved follows from the rectangle
    // alone. A row from x -2 to 2 stores 0, 0 and then two real pixels.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            dialog.saved.push_back(x >= 0 && y >= 0 && x < d.width && y < d.height
                                       ? d.pixels[PixelIndex(d, x, y)]
                                       : 0);
}

// Walks the saved rectangle in the order SaveBeneath filled it; i advances for off-screen pixels
// as well, or the rest would land shifted.
void RestoreBeneath(DialogState& dialog) {
    Desktop& d = desktop();
    RECT s = dialog.savedRect;
    size_t i = 0;
    for (int y = s.top; y < s.bottom; ++y)
        for (int x = s.left; x < s.right; ++x, ++i)
            if (x >= 0 && y >= 0 && x < d.width && y < d.height)
                d.pixels[PixelIndex(d, x, y)] = dialog.saved[i];
    // An empty buffer means that nothing is kept, which HideTopLevel and DrawBeneath both test
    // for.
    dialog.saved.clear();
    d.Touch(s.left, s.top, s.right, s.bottom);
}

// What a hidden window leaves uncovered shows the desktop, and the windows
// below it paint themselves again.
void UncoverBelow(Window& w) {
    Desktop& d = desktop();
    RECT r = w.rect;
    // The rectangle is clipped to the desktop: a window with top -10 starts at row 0.
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, d.height); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, d.width); ++x)
            if (Uncovered(w, x, y)) d.pixels[PixelIndex(d, x, y)] = kDesktop;
    d.Touch(r.left, r.top, r.right, r.bottom);
    HWND hwnd = ToHandle(&w);
    bool below = false;
    // Only windows after w in the stack repaint, so w must still be in it here; once removed,
    // below would stay false and none would be asked to.
    for (HWND h : Z().z) {
        if (h == hwnd) {
            below = true;
            continue;
        }
        Window* o = Find(h);
        if (below && o && (o->style & WS_VISIBLE)) {
            // Dialogs are painted at once, while other windows are only marked and paint later.
            if (o->kind == Kind::Dialog)
                PaintDialog(*o);
            else
                o->needPaint = o->needErase = true;
        }
    }
}

void ShowTopLevel(Window& w) {
    HWND hwnd = ToHandle(&w);
    if (w.kind == Kind::Dialog) {
        // Saving has to come before painting, or the dialog would keep its own pixels as those
        // beneath it.
        SaveBeneath(StateOf<DialogState>(w), w.rect);
        PaintDialog(w);
    } else {
        w.needPaint = w.needErase = true;
    }
    Z().active = hwnd;
    // A window that appears under the pointer hears where the pointer is.
    POINT at = PointerPos();
    if (WindowAt(at.x, at.y) == hwnd && w.kind == Kind::Plain) {
        // The message carries client coordinates: a pointer at 110, 60 over a client area starting
        // at 100, 50 is reported as 10, 10.
        RECT c = ClientOnScreen(w);
        PostInput(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x - c.left, at.y - c.top), false, false);
    }
}

void HideTopLevel(Window& w) {
    HWND hwnd = ToHandle(&w);
    DialogState* dialog = std::get_if<DialogState>(&w.state);
    if (dialog && !dialog->saved.empty())
        RestoreBeneath(*dialog);
    else
        UncoverBelow(w);
    // Activation passes to the owner, which is null for a window without one.
    if (Z().active == hwnd) Z().active = w.owner;
    ScreenTouched();
}

}  // namespace

std::vector<HWND>& zOrder() {
    return Z().z;
}

// Does not look for an earlier entry, so a handle already in the stack has to be taken out first
// to stay listed once.
void PutOnTop(HWND hwnd) {
    Z().z.insert(Z().z.begin(), hwnd);
}

void RemoveFromZ(HWND hwnd) {
    auto& z = Z().z;
    z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
}

bool Uncovered(const Window& w, int x, int y) {
    // A child counts as covered when its top-level window is. Reaching that window in the walk
    // means nothing higher held the pixel.
    HWND top = TopLevelOf(ToHandle(&w));
    for (HWND h : Z().z) {
        if (h == top) return true;
        Window* o = Find(h);
        if (o && (o->style & WS_VISIBLE) && Inside(o->rect, x, y)) return false;
    }
    return true;
}

void DrawBeneath(const Window& w, int x, int y, uint32_t rgb) {
    const auto& z = Z().z;
    auto own = std::find(z.begin(), z.end(), TopLevelOf(ToHandle(&w)));
    // The first window above w's that covers the pixel holds it, if anyone.
    for (auto it = own; it != z.begin();) {
        Window* o = Find(*--it);
        if (!o || !(o->style & WS_VISIBLE) || !Inside(o->rect, x, y)) continue;
        DialogState* dialog = std::get_if<DialogState>(&o->state);
        // A cover that keeps no pixels ends the search, and the drawn pixel is dropped.
        if (!dialog || dialog->saved.empty()) return;
        const RECT& s = dialog->savedRect;
        if (!Inside(s, x, y)) return;
        // With savedRect from 100, 50 to 300, 200, pixel 110, 52 goes to index 2 * 200 + 10 = 410.
        dialog->saved[size_t(y - s.top) * size_t(s.right - s.left) + size_t(x - s.left)] = rgb;
        return;
    }
}

bool NothingAbove(const Window& w) {
    return !Z().z.empty() && Z().z.front() == TopLevelOf(ToHandle(&w));
}

void ForgetActive(HWND hwnd) {
    if (Z().active == hwnd) Z().active = nullptr;
}

void ResetZOrder() {
    Z().z.clear();
    Z().active = nullptr;
}

}  // namespace win

using namespace win;

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool was = w->style & WS_VISIBLE;
    bool show = cmd != SW_HIDE;
    // Leaving early also protects a dialog's saved pixels: showing it twice would save the dialog
    // itself over them.
    if (was == show) return was;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~DWORD(WS_VISIBLE);
    if (w->style & WS_CHILD)
        RepaintDialogOf(*w);
    else if (show)
        ShowTopLevel(*w);
    else
        HideTopLevel(*w);
    return was;
}

HWND WINAPI GetActiveWindow() {
    // The stored handle is looked up again, so one whose window is gone yields null.
    return Find(Z().active) ? Z().active : nullptr;
}
HWND WINAPI GetForegroundWindow() {
    return GetActiveWindow();
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    // A child's handle activates the top-level window it belongs to.
    HWND top = TopLevelOf(hwnd);
    if (!top) return FALSE;
    Z().active = top;
    return TRUE;
}
