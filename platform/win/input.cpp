// Input: what the front ends report (keys, the pointer, its buttons, the
// activation) turned into messages for the window under the pointer or with
// the focus; the virtual PC's keyboard and mouse read the same way; the
// keyboard focus and the pointer's cursor.
#include "platform/win/input.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/win/button.h"
#include "platform/win/combo_box.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/z_order.h"

namespace win {

namespace {

struct InputState {
    HWND focus = nullptr;
    int cursorCount = 0;
    int mouseX = 0, mouseY = 0;
    // what PollPcDevices saw last of the virtual PC's mouse
    int pcMouseX = -1, pcMouseY = -1;
    uint16_t pcButtons = 0;
};
InputState& I() {
    static InputState s;
    return s;
}

// A window hears the mouse only when it and its dialog are enabled (an
// owner is disabled while its modal dialog is up).
bool TakesInput(HWND h) {
    return IsWindowEnabled(h) && IsWindowEnabled(TopLevelOf(h));
}

// The control of a dialog at x, y; null for none.
HWND ControlAt(const Window& dlg, int x, int y) {
    // an open drop-down list lies over everything else of its dialog
    for (HWND c : dlg.children) {
        Window* k = Find(c);
        if (k && IsOpenList(*k) &&
            (Inside(ComboListRect(*k), x, y) || Inside(ComboFieldRect(*k), x, y)))
            return c;
    }
    for (HWND c : dlg.children) {
        Window* k = Find(c);
        if (!k || !(k->style & WS_VISIBLE)) continue;
        if (k->kind == Kind::Static || IsGroupBox(*k)) continue;
        RECT r = ClientOnScreen(*k);
        if (k->kind == Kind::Combo) r = ComboFieldRect(*k);
        if (Inside(r, x, y)) return c;
    }
    return nullptr;
}

// A key of the virtual PC's keyboard that has no character: arrows, Home,
// End, page keys, Del, Ins, Shift+Tab and the function keys.
bool ExtendedKeyFromBios(uint8_t scan) {
    struct Ext {
        uint8_t scan;
        int vk;
    };
    static const Ext kExt[] = {
        {0x48, VK_UP},  {0x50, VK_DOWN},  {0x4B, VK_LEFT}, {0x4D, VK_RIGHT},  {0x47, VK_HOME},
        {0x4F, VK_END}, {0x49, VK_PRIOR}, {0x51, VK_NEXT}, {0x53, VK_DELETE}, {0x52, VK_INSERT}};
    if (scan == 0x0F) return ReportKey(VK_TAB, '\t', false, true), true;
    for (const Ext& e : kExt)
        if (e.scan == scan) return ReportKey(e.vk, 0, false, false), true;
    if (scan >= 0x3B && scan <= 0x44)
        return ReportKey(VK_F1 + (scan - 0x3B), 0, false, false), true;
    return false;
}

// Alt with a letter or a digit.
bool AltKeyFromBios(uint8_t scan) {
    static const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t kRowStart[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        int n = int(std::strlen(kRows[r]));
        if (scan >= kRowStart[r] && scan < kRowStart[r] + n) {
            char letter = kRows[r][scan - kRowStart[r]];
            return ReportKey(std::toupper(letter), letter, true, false), true;
        }
    }
    if (scan >= 0x78 && scan <= 0x81) {
        char digit = scan == 0x81 ? '0' : char('1' + (scan - 0x78));
        return ReportKey(digit, digit, true, false), true;
    }
    return false;
}

}  // namespace

HWND WindowAt(int x, int y) {
    for (HWND h : zOrder()) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        // an open list may hang past its dialog's edge, and takes the
        // pointer there too
        if (!Inside(w->rect, x, y)) {
            HWND list = ControlAt(*w, x, y);
            if (list && IsOpenList(*Find(list))) return list;
            continue;
        }
        if (HWND c = ControlAt(*w, x, y)) return c;
        return h;
    }
    return nullptr;
}

POINT PointerPos() {
    return POINT{I().mouseX, I().mouseY};
}

void DropFocus(HWND hwnd) {
    if (I().focus == hwnd) I().focus = nullptr;
}

void StartPointer(int width, int height) {
    InputState& s = I();
    desktop().cursorShown = s.cursorCount >= 0;
    pc::mouse::State& m = pc::mouse::state();
    m.installed = true;
    m.minX = 0;
    m.minY = 0;
    m.maxX = width - 1;
    m.maxY = height - 1;
    s.mouseX = std::clamp(m.x, 0, width - 1);
    s.mouseY = std::clamp(m.y, 0, height - 1);
    s.pcMouseX = m.x;
    s.pcMouseY = m.y;
    s.pcButtons = m.buttons;
}

void ResetInput() {
    I().focus = nullptr;
    I().cursorCount = 0;
    desktop().cursorShown = true;
}

namespace {
bool inputShut = false;
}  // namespace

void ShutInput(bool shut) {
    inputShut = shut;
}

void ReportKey(int vk, char ch, bool alt, bool shift) {
    if (inputShut) return;
    // The character rides in the scan-code byte; bit 29 says Alt was held.
    LPARAM lp = 1 | (LPARAM(uint8_t(ch)) << 16) | (alt ? (LPARAM(1) << 29) : 0);
    PostToFocus(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(vk), lp, alt, shift);
    PostToFocus(alt ? WM_SYSKEYUP : WM_KEYUP, WPARAM(vk), lp | (LPARAM(3) << 30), alt, shift);
}

void ReportPointerMove(int x, int y) {
    if (inputShut) return;
    InputState& s = I();
    Desktop& d = desktop();
    x = std::clamp(x, 0, d.width - 1);
    y = std::clamp(y, 0, d.height - 1);
    if (x == s.mouseX && y == s.mouseY) return;
    s.mouseX = x;
    s.mouseY = y;
    HWND target = WindowAt(x, y);
    Window* w = Find(target);
    if (!w || !TakesInput(target)) return;
    RECT c = ClientOnScreen(*w);
    PostInput(target, WM_MOUSEMOVE, 0, MAKELPARAM(x - c.left, y - c.top), false, false);
}

void ReportButton(int which, bool down) {
    if (inputShut) return;
    InputState& s = I();
    static const UINT downMsg[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT upMsg[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (which < 0 || which > 2) return;
    HWND target = WindowAt(s.mouseX, s.mouseY);
    Window* w = Find(target);
    if (!w || !TakesInput(target)) return;
    RECT c = ClientOnScreen(*w);
    PostInput(target, down ? downMsg[which] : upMsg[which], 0,
              MAKELPARAM(s.mouseX - c.left, s.mouseY - c.top), false, false);
}

void ReportActivation(bool active) {
    if (inputShut) return;
    for (HWND h : zOrder()) PostInput(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0, false, false);
}

bool KeyFromBios(uint16_t code) {
    uint8_t ch = uint8_t(code & 0xFF), scan = uint8_t(code >> 8);
    if (ch == 0x0D) return ReportKey(VK_RETURN, '\r', false, false), true;
    if (ch == 0x1B) return ReportKey(VK_ESCAPE, 0x1B, false, false), true;
    if (ch == 0x09) return ReportKey(VK_TAB, '\t', false, false), true;
    if (ch == 0x08) return ReportKey(VK_BACK, '\b', false, false), true;
    if (ch >= 0x20 && ch < 0x7F) {
        int vk = ch;
        bool shift = std::isupper(ch) != 0;
        if (std::islower(ch))
            vk = std::toupper(ch);
        else if (!std::isalnum(ch) && ch != ' ')
            vk = 0xBA;  // a punctuation key
        return ReportKey(vk, char(ch), false, shift), true;
    }
    if (ch != 0) return false;
    return ExtendedKeyFromBios(scan) || AltKeyFromBios(scan);
}

void PollPcDevices() {
    pc::front().Poll();
    while (pc::bios::KeyWaiting()) KeyFromBios(pc::bios::TakeKey());
    InputState& s = I();
    pc::mouse::State& m = pc::mouse::state();
    m.reads++;
    if (m.x != s.pcMouseX || m.y != s.pcMouseY) {
        s.pcMouseX = m.x;
        s.pcMouseY = m.y;
        ReportPointerMove(m.x, m.y);
    }
    if (m.buttons != s.pcButtons) {
        for (int b = 0; b < 3; ++b) {
            bool was = s.pcButtons & (1u << b), is = m.buttons & (1u << b);
            if (was != is) ReportButton(b, is);
        }
        s.pcButtons = m.buttons;
    }
}

}  // namespace win

using namespace win;

HWND WINAPI SetFocus(HWND hwnd) {
    InputState& s = I();
    HWND old = s.focus;
    Window* w = Find(hwnd);
    if (hwnd && !w) return nullptr;
    if (old == hwnd) return old;
    s.focus = hwnd;
    if (Window* o = Find(old)) {
        if (o->kind == Kind::Combo && StateOf<ComboState>(*o).dropped) {
            StateOf<ComboState>(*o).dropped = false;
            RestoreUnderList(*o);
        }
        if (o->kind == Kind::Plain && o->proc) o->proc(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
    }
    if (w && w->kind == Kind::Plain && w->proc) w->proc(hwnd, WM_SETFOCUS, WPARAM(old), 0);
    // the dialogs the focus left and reached show it
    HWND oldTop = TopLevelOf(old), newTop = TopLevelOf(hwnd);
    if (Window* d = Find(newTop); d && d->kind == Kind::Dialog && (d->style & WS_VISIBLE))
        PaintDialog(*d);
    if (oldTop != newTop)
        if (Window* d = Find(oldTop); d && d->kind == Kind::Dialog && (d->style & WS_VISIBLE))
            PaintDialog(*d);
    return old;
}

HWND WINAPI GetFocus() {
    return Find(I().focus) ? I().focus : nullptr;
}

int WINAPI ShowCursor(BOOL show) {
    int& c = I().cursorCount;
    c += show ? 1 : -1;
    desktop().cursorShown = c >= 0;
    ScreenTouched();
    return c;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    return cursor;
}

BOOL WINAPI GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = PointerPos();
    return TRUE;
}

HCURSOR WINAPI LoadCursor(HINSTANCE, LPCSTR name) {
    return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}
