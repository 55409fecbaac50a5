// Windows, classes, the message queue, timers, painting and input routing.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/pc/screen.h"
#include "platform/pc/settings.h"
#include "platform/win/internal.h"

namespace win {

namespace {

struct QueuedMsg {
    MSG msg;
    bool alt = false, shift = false;
    bool toFocus = false;  // keys go to whatever has the focus when they are taken
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    uint32_t period = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct State {
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = 0x100;
    std::map<std::string, WindowClass> classes;
    std::deque<QueuedMsg> queue;
    std::vector<Timer> timers;
    std::vector<HWND> z;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool quit = false;
    int quitCode = 0;
    bool shift = false, alt = false;
    int cursorCount = 0;
    int mouseX = 0, mouseY = 0;
    bool failTimers = false;
    // what PollPcDevices saw last of the virtual PC's mouse
    int pcMouseX = -1, pcMouseY = -1;
    uint16_t pcButtons = 0;
};
State& S() {
    static State s;
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A window hears the mouse only when it and its dialog are enabled (an
// owner is disabled while its modal dialog is up).
bool TakesInput(HWND h) { return IsWindowEnabled(h) && IsWindowEnabled(TopLevelOf(h)); }

void RemoveFromZ(HWND h) {
    auto& z = S().z;
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
}

}  // namespace

Desktop& desktop() {
    static Desktop d;
    return d;
}

HWND ToHandle(const Window* w) { return w ? reinterpret_cast<HWND>(w->handle) : nullptr; }

Window* Find(HWND hwnd) {
    auto it = S().windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == S().windows.end() ? nullptr : it->second.get();
}

std::vector<HWND>& zOrder() { return S().z; }

int FrameWidth(const Window& w) {
    if (w.style & WS_CHILD) return 0;
    if (w.style & DS_MODALFRAME) return 5;
    if (w.style & (WS_BORDER | WS_DLGFRAME)) return 1;
    return 0;
}

int CaptionHeight(const Window& w) {
    if (w.style & WS_CHILD) return 0;
    return (w.style & WS_CAPTION) == WS_CAPTION ? 20 : 0;
}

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

HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && (w->style & WS_CHILD)) w = Find(w->parent);
    return ToHandle(w);
}

bool Uncovered(const Window& w, int x, int y) {
    HWND top = TopLevelOf(ToHandle(&w));
    for (HWND h : S().z) {
        if (h == top) return true;
        Window* o = Find(h);
        if (o && (o->style & WS_VISIBLE) && Inside(o->rect, x, y)) return false;
    }
    return true;
}

void ScreenTouched() { pc::ScreenChanged(); }

uint32_t ColorToRgb(COLORREF c) {
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

void PaintDesktop() {
    Desktop& d = desktop();
    std::fill(d.pixels.begin(), d.pixels.end(), kDesktop);
    d.Touch(0, 0, d.width, d.height);
    ScreenTouched();
}

void StartDesktop(int width, int height) {
    pc::settings::ScreenSize(width, height);  // ZINE_SCREEN, when set
    Desktop& d = desktop();
    d.width = width;
    d.height = height;
    d.pixels.assign(size_t(width) * size_t(height), kDesktop);
    d.dirty = RECT{0, 0, width, height};
    d.cursorShown = S().cursorCount >= 0;
    pc::Screen& s = pc::screen();
    s.kind = pc::Screen::Pixels;
    s.width = width;
    s.height = height;
    s.render = [](std::vector<uint32_t>& rgb) { rgb = desktop().pixels; };
    pc::mouse::State& m = pc::mouse::state();
    m.installed = true;
    m.minX = 0;
    m.minY = 0;
    m.maxX = width - 1;
    m.maxY = height - 1;
    S().mouseX = std::clamp(m.x, 0, width - 1);
    S().mouseY = std::clamp(m.y, 0, height - 1);
    S().pcMouseX = m.x;
    S().pcMouseY = m.y;
    S().pcButtons = m.buttons;
    ScreenTouched();
}

uint32_t TimerResolution() { return pc::settings::TimerMs(); }

void ResetWindows() {
    State& s = S();
    s.windows.clear();
    s.classes.clear();
    s.queue.clear();
    s.timers.clear();
    s.z.clear();
    s.focus = s.active = s.capture = nullptr;
    s.quit = false;
    s.quitCode = 0;
    s.shift = s.alt = false;
    s.cursorCount = 0;
    s.failTimers = false;
    desktop().cursorShown = true;
}

// ---------------------------------------------------------------- classes and windows

HWND CreateWindowInternal(Kind kind, DWORD exStyle, const std::string& cls, const std::string& name,
                          DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu, LPVOID param,
                          WNDPROC proc) {
    State& s = S();
    auto w = std::make_unique<Window>();
    w->handle = s.nextHandle;
    s.nextHandle += 4;
    w->kind = kind;
    w->cls = cls;
    w->proc = proc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = name;
    w->rect = RECT{x, y, x + cx, y + cy};
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = int(reinterpret_cast<intptr_t>(menu));
    } else {
        w->owner = parent;
    }
    if (auto it = s.classes.find(Lower(cls)); it != s.classes.end()) {
        w->background = it->second.background;
    }
    Window* raw = w.get();
    HWND h = ToHandle(raw);
    s.windows[raw->handle] = std::move(w);
    if (style & WS_CHILD) {
        if (Window* p = Find(parent)) p->children.push_back(h);
    } else {
        s.z.insert(s.z.begin(), h);
    }
    if (kind == Kind::Plain && proc) {
        CREATESTRUCT cs = {};
        cs.lpCreateParams = param;
        cs.hwndParent = parent;
        cs.hMenu = menu;
        cs.x = x;
        cs.y = y;
        cs.cx = cx;
        cs.cy = cy;
        cs.style = LONG(style);
        cs.lpszName = raw->text.c_str();
        cs.lpszClass = raw->cls.c_str();
        cs.dwExStyle = exStyle;
        if (proc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            DestroyWindow(h);
            return nullptr;
        }
        raw = Find(h);
        if (!raw) return nullptr;
        if (raw->style & WS_VISIBLE) {
            raw->style &= ~DWORD(WS_VISIBLE);
            ShowWindow(h, SW_SHOW);
        }
    }
    return h;
}

HWND WindowAt(int x, int y) {
    for (HWND h : S().z) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE) || !Inside(w->rect, x, y)) continue;
        // an open drop-down list lies over everything else of its dialog
        for (HWND c : w->children) {
            Window* k = Find(c);
            if (k && k->kind == Kind::Combo && k->dropped &&
                (Inside(ComboListRect(*k), x, y) || Inside(ComboFieldRect(*k), x, y)))
                return c;
        }
        for (HWND c : w->children) {
            Window* k = Find(c);
            if (!k || !(k->style & WS_VISIBLE)) continue;
            if (k->kind == Kind::Static) continue;
            if (k->kind == Kind::Button && (k->style & 0xF) == BS_GROUPBOX) continue;
            RECT r = ClientOnScreen(*k);
            if (k->kind == Kind::Combo) r = ComboFieldRect(*k);
            if (Inside(r, x, y)) return c;
        }
        return h;
    }
    return nullptr;
}

void PostInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool alt, bool shift) {
    QueuedMsg q;
    q.msg = MSG{hwnd, msg, wp, lp, DWORD(pc::front().Millis()), POINT{S().mouseX, S().mouseY}};
    q.alt = alt;
    q.shift = shift;
    S().queue.push_back(q);
}

namespace host {

void Key(int vk, char ch, bool alt, bool shift) {
    State& s = S();
    // The character rides in the scan-code byte; bit 29 says Alt was held.
    LPARAM lp = 1 | (LPARAM(uint8_t(ch)) << 16) | (alt ? (LPARAM(1) << 29) : 0);
    PostInput(nullptr, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(vk), lp, alt, shift);
    s.queue.back().toFocus = true;
    PostInput(nullptr, alt ? WM_SYSKEYUP : WM_KEYUP, WPARAM(vk), lp | (LPARAM(3) << 30), alt, shift);
    s.queue.back().toFocus = true;
}

void MouseMove(int x, int y) {
    State& s = S();
    Desktop& d = desktop();
    x = std::clamp(x, 0, d.width - 1);
    y = std::clamp(y, 0, d.height - 1);
    if (x == s.mouseX && y == s.mouseY) return;
    s.mouseX = x;
    s.mouseY = y;
    HWND target = s.capture ? s.capture : WindowAt(x, y);
    Window* w = Find(target);
    if (!w || !TakesInput(target)) return;
    RECT c = ClientOnScreen(*w);
    PostInput(target, WM_MOUSEMOVE, 0, MAKELPARAM(x - c.left, y - c.top), false, false);
}

void Button(int which, bool down) {
    State& s = S();
    static const UINT downMsg[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT upMsg[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (which < 0 || which > 2) return;
    HWND target = (!down && s.capture) ? s.capture : WindowAt(s.mouseX, s.mouseY);
    Window* w = Find(target);
    if (!w || !TakesInput(target)) return;
    RECT c = ClientOnScreen(*w);
    PostInput(target, down ? downMsg[which] : upMsg[which], 0, MAKELPARAM(s.mouseX - c.left, s.mouseY - c.top),
              false, false);
}

void Activate(bool active) {
    for (HWND h : S().z) PostInput(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0, false, false);
}

bool KeyFromBios(uint16_t code) {
    uint8_t ch = uint8_t(code & 0xFF), scan = uint8_t(code >> 8);
    if (ch == 0x0D) return Key(VK_RETURN, '\r', false, false), true;
    if (ch == 0x1B) return Key(VK_ESCAPE, 0x1B, false, false), true;
    if (ch == 0x09) return Key(VK_TAB, '\t', false, false), true;
    if (ch == 0x08) return Key(VK_BACK, '\b', false, false), true;
    if (ch >= 0x20 && ch < 0x7F) {
        int vk = ch;
        bool shift = std::isupper(ch) != 0;
        if (std::islower(ch)) vk = std::toupper(ch);
        else if (!std::isalnum(ch) && ch != ' ') vk = 0xBA;  // a punctuation key
        return Key(vk, char(ch), false, shift), true;
    }
    if (ch != 0) return false;
    struct Ext {
        uint8_t scan;
        int vk;
    };
    static const Ext kExt[] = {{0x48, VK_UP},     {0x50, VK_DOWN},   {0x4B, VK_LEFT},   {0x4D, VK_RIGHT},
                               {0x47, VK_HOME},   {0x4F, VK_END},    {0x49, VK_PRIOR},  {0x51, VK_NEXT},
                               {0x53, VK_DELETE}, {0x52, VK_INSERT}};
    if (scan == 0x0F) return Key(VK_TAB, '\t', false, true), true;
    for (const Ext& e : kExt)
        if (e.scan == scan) return Key(e.vk, 0, false, false), true;
    if (scan >= 0x3B && scan <= 0x44) return Key(VK_F1 + (scan - 0x3B), 0, false, false), true;
    static const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t kRowStart[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        int n = int(std::strlen(kRows[r]));
        if (scan >= kRowStart[r] && scan < kRowStart[r] + n) {
            char letter = kRows[r][scan - kRowStart[r]];
            return Key(std::toupper(letter), letter, true, false), true;
        }
    }
    if (scan >= 0x78 && scan <= 0x81) {
        char digit = scan == 0x81 ? '0' : char('1' + (scan - 0x78));
        return Key(digit, digit, true, false), true;
    }
    return false;
}

void PollPcDevices() {
    pc::front().Poll();
    while (pc::bios::KeyWaiting()) KeyFromBios(pc::bios::TakeKey());
    State& s = S();
    pc::mouse::State& m = pc::mouse::state();
    m.reads++;
    if (m.x != s.pcMouseX || m.y != s.pcMouseY) {
        s.pcMouseX = m.x;
        s.pcMouseY = m.y;
        MouseMove(m.x, m.y);
    }
    if (m.buttons != s.pcButtons) {
        for (int b = 0; b < 3; ++b) {
            bool was = s.pcButtons & (1u << b), is = m.buttons & (1u << b);
            if (was != is) Button(b, is);
        }
        s.pcButtons = m.buttons;
    }
}

}  // namespace host

// ---------------------------------------------------------------- the loop

bool PumpUntil(const std::function<bool()>& done, HWND dialog) {
    while (!done()) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage(int(m.wParam));
            return false;
        }
        if (!dialog || !IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    return true;
}

namespace testing {
void FailTimers(bool fail) { S().failTimers = fail; }
int TimerCount() { return int(S().timers.size()); }
HWND FindDialog(LPCSTR templateName) {
    std::string name = ResourceName(templateName);
    for (HWND h : S().z) {
        Window* w = Find(h);
        if (w && w->kind == Kind::Dialog && w->templateName == name && !w->ended) return h;
    }
    return nullptr;
}
}  // namespace testing

}  // namespace win

using namespace win;

// ---------------------------------------------------------------- KERNEL

DWORD WINAPI GetTickCount() { return DWORD(pc::front().Millis()); }

void WINAPI GetLocalTime(SYSTEMTIME* st) {
    uint32_t ms = pc::front().TimeOfDayMs();
    int y = 0, mo = 0, d = 0, wd = 0;
    pc::front().Today(y, mo, d, wd);
    st->wYear = WORD(y);
    st->wMonth = WORD(mo);
    st->wDay = WORD(d);
    st->wDayOfWeek = WORD(wd);
    st->wHour = WORD(ms / 3600000);
    st->wMinute = WORD(ms / 60000 % 60);
    st->wSecond = WORD(ms / 1000 % 60);
    st->wMilliseconds = WORD(ms % 1000);
}

// ---------------------------------------------------------------- USER

BOOL WINAPI RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    std::string key = Lower(wc->lpszClassName);
    if (S().classes.count(key)) return FALSE;
    S().classes[key] = WindowClass{wc->lpszClassName, wc->lpfnWndProc, wc->hbrBackground, wc->hIcon, wc->style};
    return TRUE;
}

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                           HWND parent, HMENU menu, HINSTANCE, LPVOID param) {
    if (!cls) return nullptr;
    auto it = S().classes.find(Lower(cls));
    if (it == S().classes.end()) return nullptr;
    return CreateWindowInternal(Kind::Plain, exStyle, cls, name ? name : "", style, x, y, cx, cy, parent, menu,
                                param, it->second.proc);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    State& s = S();
    // Owned windows go first, then the window itself, then its children.
    std::vector<HWND> owned;
    for (HWND h : s.z)
        if (Window* o = Find(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
    if (w->kind == Kind::Plain && w->proc) w->proc(hwnd, WM_DESTROY, 0, 0);
    else if (w->kind == Kind::Dialog && w->dlgProc) w->dlgProc(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return TRUE;
    for (HWND c : std::vector<HWND>(w->children)) {
        if (s.focus == c) s.focus = nullptr;
        s.windows.erase(reinterpret_cast<uintptr_t>(c));
    }
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   s.timers.end());
    bool topLevel = !(w->style & WS_CHILD);
    bool wasVisible = w->style & WS_VISIBLE;
    if (topLevel && wasVisible) ShowWindow(hwnd, SW_HIDE);
    w = Find(hwnd);
    if (topLevel) RemoveFromZ(hwnd);
    if (w && w->parent) {
        if (Window* p = Find(w->parent)) p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                                                           p->children.end());
    }
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const QueuedMsg& q) {
                      return !q.toFocus && (q.msg.hwnd == hwnd || !Find(q.msg.hwnd));
                  }),
                  s.queue.end());
    s.windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool was = w->style & WS_VISIBLE;
    bool show = cmd != SW_HIDE;
    if (was == show) return was;
    Desktop& d = desktop();
    if (show) w->style |= WS_VISIBLE;
    else w->style &= ~DWORD(WS_VISIBLE);
    if (w->style & WS_CHILD) {
        if (Window* p = Find(w->parent); p && p->kind == Kind::Dialog && (p->style & WS_VISIBLE)) PaintDialog(*p);
        return was;
    }
    RECT r = w->rect;
    if (show) {
        if (w->kind == Kind::Dialog) {
            // Dialogs keep the pixels beneath them and put them back on closing.
            w->savedRect = r;
            w->saved.clear();
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    w->saved.push_back(x >= 0 && y >= 0 && x < d.width && y < d.height
                                           ? d.pixels[size_t(y) * size_t(d.width) + size_t(x)]
                                           : 0);
            PaintDialog(*w);
        } else {
            w->needPaint = w->needErase = true;
        }
        S().active = hwnd;
        // A window that appears under the pointer hears where the pointer is.
        if (WindowAt(S().mouseX, S().mouseY) == hwnd && w->kind == Kind::Plain) {
            RECT c = ClientOnScreen(*w);
            PostInput(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(S().mouseX - c.left, S().mouseY - c.top), false, false);
        }
    } else {
        if (!w->saved.empty()) {
            RECT s = w->savedRect;
            size_t i = 0;
            for (int y = s.top; y < s.bottom; ++y)
                for (int x = s.left; x < s.right; ++x, ++i)
                    if (x >= 0 && y >= 0 && x < d.width && y < d.height)
                        d.pixels[size_t(y) * size_t(d.width) + size_t(x)] = w->saved[i];
            w->saved.clear();
            d.Touch(s.left, s.top, s.right, s.bottom);
        } else {
            for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, d.height); ++y)
                for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, d.width); ++x)
                    if (Uncovered(*w, x, y)) d.pixels[size_t(y) * size_t(d.width) + size_t(x)] = kDesktop;
            d.Touch(r.left, r.top, r.right, r.bottom);
            // what lay beneath paints itself again
            bool below = false;
            for (HWND h : S().z) {
                if (h == hwnd) {
                    below = true;
                    continue;
                }
                Window* o = Find(h);
                if (below && o && (o->style & WS_VISIBLE)) {
                    if (o->kind == Kind::Dialog) PaintDialog(*o);
                    else o->needPaint = o->needErase = true;
                }
            }
        }
        if (S().active == hwnd) S().active = w->owner;
        ScreenTouched();
    }
    return was;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!(w->style & WS_CHILD)) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = w->style & WS_DISABLED;
    if (enable) w->style &= ~DWORD(WS_DISABLED);
    else w->style |= WS_DISABLED;
    if (!enable && S().focus == hwnd) S().focus = nullptr;
    if (w->style & WS_CHILD)
        if (Window* p = Find(w->parent); p && p->kind == Kind::Dialog && (p->style & WS_VISIBLE)) PaintDialog(*p);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

HWND WINAPI SetFocus(HWND hwnd) {
    State& s = S();
    HWND old = s.focus;
    Window* w = Find(hwnd);
    if (hwnd && !w) return nullptr;
    if (old == hwnd) return old;
    s.focus = hwnd;
    if (Window* o = Find(old)) {
        if (o->kind == Kind::Combo) o->dropped = false;
        if (o->kind == Kind::Plain && o->proc) o->proc(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
    }
    if (w && w->kind == Kind::Plain && w->proc) w->proc(hwnd, WM_SETFOCUS, WPARAM(old), 0);
    // a dialog remembers where its focus is and shows it
    HWND oldTop = TopLevelOf(old), newTop = TopLevelOf(hwnd);
    if (Window* d = Find(newTop); d && d->kind == Kind::Dialog) {
        d->focus = hwnd;
        if (d->style & WS_VISIBLE) PaintDialog(*d);
    }
    if (oldTop != newTop)
        if (Window* d = Find(oldTop); d && d->kind == Kind::Dialog && (d->style & WS_VISIBLE)) PaintDialog(*d);
    return old;
}

HWND WINAPI GetFocus() { return Find(S().focus) ? S().focus : nullptr; }
HWND WINAPI GetActiveWindow() { return Find(S().active) ? S().active : nullptr; }
HWND WINAPI GetForegroundWindow() { return GetActiveWindow(); }

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (!top) return FALSE;
    S().active = top;
    return TRUE;
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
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
    if (w->style & WS_CHILD) *rect = ClientOnScreen(*w);
    else *rect = w->rect;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    RECT c = ClientOnScreen(*w);
    point->x -= c.left;
    point->y -= c.top;
    return TRUE;
}

BOOL WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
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
            w->text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
            if (w->kind == Kind::Dialog && (w->style & WS_VISIBLE)) PaintDialog(*w);
            return TRUE;
        case WM_GETTEXT: {
            if (wp == 0 || !lp) return 0;
            size_t n = std::min(w->text.size(), size_t(wp) - 1);
            std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
            reinterpret_cast<char*>(lp)[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(w->text.size());
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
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

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (w->kind) {
        case Kind::Plain:
            return w->proc ? w->proc(hwnd, msg, wp, lp) : DefWindowProc(hwnd, msg, wp, lp);
        case Kind::Dialog:
            return DefDlgProc(hwnd, msg, wp, lp);
        default:
            return ControlProc(*w, msg, wp, lp);
    }
}

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd && !Find(hwnd)) return FALSE;
    PostInput(hwnd, msg, wp, lp, false, false);
    return TRUE;
}

void WINAPI PostQuitMessage(int code) {
    S().quit = true;
    S().quitCode = code;
}

BOOL WINAPI GetMessage(LPMSG msg, HWND, UINT, UINT) {
    State& s = S();
    for (;;) {
        if (!s.queue.empty()) {
            QueuedMsg q = s.queue.front();
            s.queue.pop_front();
            if (q.toFocus) {
                HWND target = s.focus;
                if (!Find(target)) target = s.active;
                if (!Find(target) && !s.z.empty()) target = s.z.front();
                if (!Find(target)) continue;
                q.msg.hwnd = target;
            }
            s.shift = q.shift;
            s.alt = q.alt;
            *msg = q.msg;
            return TRUE;
        }
        if (s.quit) {
            s.quit = false;
            *msg = MSG{nullptr, WM_QUIT, WPARAM(s.quitCode), 0, GetTickCount(), POINT{s.mouseX, s.mouseY}};
            return FALSE;
        }
        for (HWND h : s.z) {
            Window* w = Find(h);
            if (w && w->needPaint && (w->style & WS_VISIBLE)) {
                *msg = MSG{h, WM_PAINT, 0, 0, GetTickCount(), POINT{s.mouseX, s.mouseY}};
                return TRUE;
            }
        }
        uint64_t now = pc::front().Millis();
        for (Timer& t : s.timers) {
            if (now >= t.due) {
                t.due += t.period;
                if (t.due <= now) t.due = now + t.period;  // missed ticks come as one message
                *msg = MSG{t.hwnd, WM_TIMER, WPARAM(t.id), reinterpret_cast<LPARAM>(t.proc), DWORD(now),
                           POINT{s.mouseX, s.mouseY}};
                return TRUE;
            }
        }
        // Input is taken only when everything before it has been handled,
        // so a script's next step sees what its last key did.
        host::PollPcDevices();
        if (!s.queue.empty()) continue;
        uint64_t wake = now + 10;
        for (const Timer& t : s.timers) wake = std::min(wake, t.due);
        desktop().idleMs = uint32_t(wake > now ? wake - now : 0);
        pc::front().Present();
        pc::front().Idle();
    }
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    char ch = char((msg->lParam >> 16) & 0xFF);
    if (!ch) return FALSE;
    QueuedMsg q;
    q.msg = *msg;
    q.msg.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    q.msg.wParam = WPARAM(uint8_t(ch));
    q.alt = S().alt;
    q.shift = S().shift;
    S().queue.push_front(q);
    return TRUE;
}

LRESULT WINAPI DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT)
        if (Window* w = Find(msg->hwnd)) w->needPaint = false;  // a procedure that did not paint still validates
    return r;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->kind == Kind::Dialog) {
        PaintDialog(*w);
        return TRUE;
    }
    w->needPaint = true;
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
    w->needPaint = w->needErase = false;
    ps->fErase = FALSE;
    if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps) ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc) {
    State& s = S();
    if (s.failTimers || (hwnd && !Find(hwnd))) return 0;
    uint32_t res = TimerResolution();
    uint32_t period = std::max<uint32_t>(res, (ms + res - 1) / res * res);
    for (Timer& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = pc::front().Millis() + period;
            t.proc = proc;
            return id ? id : 1;
        }
    }
    s.timers.push_back(Timer{hwnd, id, period, pc::front().Millis() + period, proc});
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = S().timers;
    size_t before = t.size();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; }), t.end());
    return t.size() != before;
}

int WINAPI ShowCursor(BOOL show) {
    int& c = S().cursorCount;
    c += show ? 1 : -1;
    desktop().cursorShown = c >= 0;
    ScreenTouched();
    return c;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) { return cursor; }

// Where the pointer is, in screen pixels.
BOOL WINAPI GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = POINT{S().mouseX, S().mouseY};
    return TRUE;
}
HCURSOR WINAPI LoadCursor(HINSTANCE, LPCSTR name) { return reinterpret_cast<HCURSOR>(const_cast<char*>(name)); }

HICON WINAPI LoadIcon(HINSTANCE, LPCSTR name) {
    const Icon* icon = FindIcon(ResourceName(name));
    return reinterpret_cast<HICON>(const_cast<Icon*>(icon));
}

int WINAPI GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return desktop().width;
    if (index == SM_CYSCREEN) return desktop().height;
    return 0;
}

short WINAPI GetKeyState(int vk) {
    if (vk == VK_SHIFT) return S().shift ? short(0x8000) : 0;
    if (vk == VK_MENU) return S().alt ? short(0x8000) : 0;
    return 0;
}

BOOL WINAPI MessageBeep(UINT) { return TRUE; }
