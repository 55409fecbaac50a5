// The paint cycle of a program's windows: invalidating, WM_PAINT, and the
// erase BeginPaint asks for. Dialogs paint themselves at once.
#include "platform/win/dialog.h"
#include "platform/win/window.h"

using namespace win;

// The rectangle is ignored: the whole window is marked, or a dialog repainted before the call
// returns.
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->kind == Kind::Dialog) {
        PaintDialog(*w);
        return TRUE;
    }
    w->needPaint = true;
    // Erase requests add up: a later call without erase does not cancel an earlier one.
    if (erase) w->needErase = true;
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->needPaint && (w->style & WS_VISIBLE)) SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Find(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    HDC dc = GetDC(hwnd);
    ps->hdc = dc;
    GetClientRect(hwnd, &ps->rcPaint);
    bool erase = w->needErase;
    // Both flags are cleared before WM_ERASEBKGND goes out, so an invalidation made by its handler
    // survives for the next paint.
    w->needPaint = w->needErase = false;
    ps->fErase = FALSE;
    // fErase ends up TRUE when the handler returned 0, leaving the background to the caller.
    if (erase)
        ps->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps) ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}
