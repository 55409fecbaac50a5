// The window table and window classes; creating and destroying windows,
// their geometry, text, enabled state and default procedure.
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/timers.h"
#include "platform/win/z_order.h"

namespace win {

namespace {

// Owns all windows. The rest of the code passes handles around and looks the window up when it
// needs it, so a handle to a destroyed window finds nothing.
struct WindowTable {
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    // Grows by 4 with each window and is not set back by ResetWindows, so a stale handle does not
    // come to mean a newer window. Starting above 0 keeps null free for "no window".
    uintptr_t nextHandle = 0x100;
    std::map<std::string, WindowClass> classes;  // by lower-case name
};
WindowTable& T() {
    static WindowTable t;
    return t;
}

std::string Lower(std::string s) {
    // The cast keeps characters above 127 from reaching tolower as negative numbers, which it does
    // not accept.
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

// A new window starts with the empty state of its kind.
void StartKindState(Window& w) {
    switch (w.kind) {
        case Kind::Dialog:
            w.state = DialogState{};
            break;
        case Kind::Button:
            w.state = ButtonState{};
            break;
        case Kind::Combo:
            w.state = ComboState{};
            break;
        case Kind::Edit:
            w.state = EditState{};
            break;
        case Kind::Plain:
        case Kind::Static:
            break;
    }
}

// WM_CREATE for a program's window; a window shown at once is shown after it.
// Null when the procedure refused (the window is destroyed) or destroyed it.
HWND SendCreate(HWND h, int x, int y, int cx, int cy, HWND parent, HMENU menu, LPVOID param) {
    Window* w = Find(h);
    CREATESTRUCT cs = {};
    cs.lpCreateParams = param;
    cs.hwndParent = parent;
    cs.hMenu = menu;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = LONG(w->style);
    // This and the class name point into the window's own strings, so they hold during WM_CREATE
    // as long as the window and its text stay as they are.
    cs.lpszName = w->text.c_str();
    cs.lpszClass = w->cls.c_str();
    cs.dwExStyle = w->exStyle;
    if (w->proc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // The procedure may have destroyed the window, which leaves the old pointer dangling.
    w = Find(h);
    if (!w) return nullptr;
    if (w->style & WS_VISIBLE) {
        // Cleared first so that ShowWindow finds a hidden window and does the full work of showing
        // it.
        w->style &= ~DWORD(WS_VISIBLE);
        ShowWindow(h, SW_SHOW);
    }
    return h;
}

// Owned windows go before their owner.
void DestroyOwned(HWND owner) {
    // Collected before the first is destroyed, since DestroyWindow takes windows out of the
    // z-order this loop walks.
    std::vector<HWND> owned;
    for (HWND h : zOrder())
        if (Window* o = Find(h); o && o->owner == owner) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
}

// A program's window has its procedure in the window itself, a dialog in its DialogState. The
// other kinds get no WM_DESTROY here.
void SendDestroy(Window& w) {
    HWND h = ToHandle(&w);
    if (w.kind == Kind::Plain && w.proc)
        w.proc(h, WM_DESTROY, 0, 0);
    else if (w.kind == Kind::Dialog && StateOf<DialogState>(w).proc)
        StateOf<DialogState>(w).proc(h, WM_DESTROY, 0, 0);
}

void DetachFromParent(const Window& w) {
    if (!w.parent) return;
    if (Window* p = Find(w.parent)) {
        HWND h = ToHandle(&w);
        p->children.erase(std::remove(p->children.begin(), p->children.end(), h),
                          p->children.end());
    }
}

}  // namespace

HWND ToHandle(const Window* w) {
    return w ? reinterpret_cast<HWND>(w->handle) : nullptr;
}

// The pointer is good until the window is destroyed. Any call that can run a program's procedure
// may do that, so callers look the window up again afterwards.
Window* Find(HWND hwnd) {
    auto it = T().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == T().windows.end() ? nullptr : it->second.get();
}

// The modal frame is tested before the plain border because a dialog can have both, and then the
// wider frame counts. Children have no frame of their own.
int FrameWidth(const Window& w) {
    if (w.style & WS_CHILD) return 0;
    if (w.style & DS_MODALFRAME) return 5;
    if (w.style & (WS_BORDER | WS_DLGFRAME)) return 1;
    return 0;
}

int CaptionHeight(const Window& w) {
    if (w.style & WS_CHILD) return 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a border
    // alone gives no caption.
    return (w.style & WS_CAPTION) == WS_CAPTION ? 20 : 0;
}

// A child's rectangle is relative to its parent's client area, so this climbs to the top-level
// window and adds up the offsets. A modal-framed window with a caption at (100, 100), 200 by 150,
// has its client area from (105, 125) to (295, 245); a child at (10, 10) in it lies at (115, 135).
RECT ClientOnScreen(const Window& w) {
    if (w.style & WS_CHILD) {
        RECT r = w.rect;
        if (Window* p = Find(w.parent)) {
            RECT pc = ClientOnScreen(*p);
            r.left += pc.left;
            r.right += pc.left;
            r.top += pc.top;
            r.bottom += pc.top;
        }
        return r;
    }
    int f = FrameWidth(w), c = CaptionHeight(w);
    return RECT{w.rect.left + f, w.rect.top + f + c, w.rect.right - f, w.rect.bottom - f};
}

// Gives the window itself when it is no child, and null when the handle or a parent on the way is
// unknown.
HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && (w->style & WS_CHILD)) w = Find(w->parent);
    return ToHandle(w);
}

// Drops the windows without sending them WM_DESTROY, along with the queue, timers, z-order and
// input that refer to them by handle.
void ResetWindows() {
    T().windows.clear();
    T().classes.clear();
    ResetQueue();
    ResetTimers();
    ResetZOrder();
    ResetInput();
}

HWND CreateWindowInternal(Kind kind, DWORD exStyle, const std::string& cls, const std::string& name,
                          DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                          LPVOID param, WNDPROC proc) {
    WindowTable& t = T();
    auto w = std::make_unique<Window>();
    w->handle = t.nextHandle;
    t.nextHandle += 4;
    w->kind = kind;
    w->cls = cls;
    w->proc = proc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = name;
    w->rect = RECT{x, y, x + cx, y + cy};
    // The parent argument has two meanings: the parent of a child window, or the owner of a
    // top-level one. For a child the menu argument carries its control id.
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = int(reinterpret_cast<intptr_t>(menu));
    } else {
        w->owner = parent;
    }
    if (auto it = t.classes.find(Lower(cls)); it != t.classes.end())
        w->background = it->second.background;
    StartKindState(*w);
    HWND h = ToHandle(w.get());
    // The window must be in the table before anything below runs, since the z-order and the
    // program's procedure reach it through its handle.
    t.windows[w->handle] = std::move(w);
    if (style & WS_CHILD) {
        if (Window* p = Find(parent)) p->children.push_back(h);
    } else {
        PutOnTop(h);
    }
    // Just a program's own window is told of its creation. The result may be null even though the
    // window was made, if its procedure refused or destroyed it.
    if (kind == Kind::Plain && proc) return SendCreate(h, x, y, cx, cy, parent, menu, param);
    return h;
}

}  // namespace win

using namespace win;

BOOL WINAPI RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    std::string key = Lower(wc->lpszClassName);
    // Names that differ in case alone count as the same class, and the first registration stays.
    if (T().classes.count(key)) return FALSE;
    T().classes[key] =
        WindowClass{wc->lpszClassName, wc->lpfnWndProc, wc->hbrBackground, wc->hIcon, wc->style};
    return TRUE;
}

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y,
                           int cx, int cy, HWND parent, HMENU menu, HINSTANCE, LPVOID param) {
    if (!cls) return nullptr;
    auto it = T().classes.find(Lower(cls));
    if (it == T().classes.end()) return nullptr;
    return CreateWindowInternal(Kind::Plain, exStyle, cls, name ? name : "", style, x, y, cx, cy,
                                parent, menu, param, it->second.proc);
}

// Takes a window apart in a fixed order: owned windows, WM_DESTROY, children, then its traces in
// timers, z-order, focus and queue, and last the window itself. WM_DESTROY comes while the
// children still exist, so the procedure can still read its controls.
BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    // The flag makes a second call from within the WM_DESTROY handler return FALSE and not start
    // over.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // Owned windows go first, then the window itself, then its children.
    DestroyOwned(hwnd);
    SendDestroy(*w);
    w = Find(hwnd);
    if (!w) return TRUE;
    // A copy of the list, so that the loop does not depend on changes to the window's own one.
    for (HWND c : std::vector<HWND>(w->children)) {
        // Needs the combo box's own state, so it comes before the box is erased.
        if (Window* child = Find(c); child && child->kind == Kind::Combo) RestoreUnderList(*child);
        DropFocus(c);
        T().windows.erase(reinterpret_cast<uintptr_t>(c));
    }
    KillTimersOf(hwnd);
    // Both flags are read now because hiding changes the style and may even end the window.
    bool topLevel = !(w->style & WS_CHILD);
    bool wasVisible = w->style & WS_VISIBLE;
    // Hidden while it is still in the table and the z-order, which ShowWindow needs to find it.
    if (topLevel && wasVisible) ShowWindow(hwnd, SW_HIDE);
    w = Find(hwnd);
    if (topLevel) RemoveFromZ(hwnd);
    if (w) DetachFromParent(*w);
    DropFocus(hwnd);
    ForgetActive(hwnd);
    ForgetMessagesOf(hwnd);
    // Frees the Window, so this has to be the last step that concerns it.
    T().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

// A child is visible when it and each parent up to the top-level window have WS_VISIBLE. A child
// whose parent is gone is not.
BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!(w->style & WS_CHILD)) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

// The result tells whether the window was disabled before, not whether the call worked.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = w->style & WS_DISABLED;
    if (enable)
        w->style &= ~DWORD(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    // A disabled window must not go on receiving the keyboard.
    if (!enable) DropFocus(hwnd);
    if (w->style & WS_CHILD) RepaintDialogOf(*w);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // For a top-level window this is its owner, which may be null.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    RECT c = ClientOnScreen(*w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    // A child's stored rectangle is relative to its parent. As it has no frame, its client area on
    // the screen is its whole rectangle.
    if (w->style & WS_CHILD)
        *rect = ClientOnScreen(*w);
    else
        *rect = w->rect;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    // With the client area at (105, 125), the screen point (115, 135) becomes (10, 10).
    RECT c = ClientOnScreen(*w);
    point->x -= c.left;
    point->y -= c.top;
    return TRUE;
}

BOOL WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
    // Sent as a message, so a window procedure can treat the text its own way; DefWindowProc
    // stores it.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowText(HWND hwnd, LPSTR out, int size) {
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(out)));
}

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_SETTEXT:
            // A null text empties the title.
            w->text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
            if (w->kind == Kind::Dialog && (w->style & WS_VISIBLE)) PaintDialog(*w);
            return TRUE;
        case WM_GETTEXT: {
            // With a size of 0 there is no room even for the terminator, and the subtraction below
            // would wrap to a huge length.
            if (wp == 0 || !lp) return 0;
            // The size includes the terminator: with 4, "Hello" comes back as "Hel" and the result
            // is 3.
            size_t n = std::min(w->text.size(), size_t(wp) - 1);
            std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
            reinterpret_cast<char*>(lp)[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(w->text.size());
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The pair marks the window as painted even though nothing is drawn; otherwise
            // WM_PAINT would keep coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            // 0 says that the background was not erased, as the window's class gave it no brush.
            if (!w->background) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, w->background);
            return 1;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        default:
            return 0;
    }
}
