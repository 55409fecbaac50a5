// The keyboard in a dialog: IsDialogMessage takes the keys meant for the
// dialog (Tab and Shift+Tab, the arrows within a group, Enter for the
// default button, Esc for Cancel, Space, F4 and Alt+Down for a list, hot
// letters) before the message loop translates and dispatches them.
#include "platform/win/dialog_keys.h"

#include <algorithm>
#include <cctype>

#include "platform/win/button.h"
#include "platform/win/combo_box.h"
#include "platform/win/control.h"
#include "platform/win/dialog.h"
#include "platform/win/edit.h"
#include "platform/win/painter.h"
#include "platform/win/window.h"

namespace win {

namespace {

// The next (or previous) control of the focus's group.
HWND NextGroupItem(Window& dlg, HWND from, bool back) {
    auto& c = dlg.children;
    long at = long(std::find(c.begin(), c.end(), from) - c.begin());
    long n = long(c.size());
    if (at >= n) return nullptr;
    long start = at, end = at + 1;
    while (start > 0) {
        Window* w = Find(c[size_t(start)]);
        if (w && (w->style & WS_GROUP)) break;
        --start;
    }
    while (end < n) {
        Window* w = Find(c[size_t(end)]);
        if (w && (w->style & WS_GROUP)) break;
        ++end;
    }
    long len = end - start;
    for (long step = 1; step < len; ++step) {
        long i = start + (((at - start) + (back ? -step : step)) % len + len) % len;
        Window* w = Find(c[size_t(i)]);
        if (w && TakesFocus(*w)) return c[size_t(i)];
    }
    return from;
}

// A mnemonic letter: a button is pressed, a label hands the focus on to the
// next control that takes it. The search starts after the focus.
bool MnemonicKey(Window& dlg, char ch) {
    char want = char(std::tolower(uint8_t(ch)));
    auto& c = dlg.children;
    long n = long(c.size());
    long at = long(std::find(c.begin(), c.end(), GetFocus()) - c.begin());
    if (at >= n) at = -1;
    for (long step = 1; step <= n; ++step) {
        long i = ((at + step) % n + n) % n;
        Window* w = Find(c[size_t(i)]);
        if (!w || !IsUsable(*w) || Mnemonic(w->text) != want) continue;
        bool label = w->kind == Kind::Static || IsGroupBox(*w);
        if (label) {
            for (long k = i + 1; k < n; ++k) {
                Window* t = Find(c[size_t(k)]);
                if (t && TakesFocus(*t)) {
                    SetFocus(c[size_t(k)]);
                    return true;
                }
            }
            return true;
        }
        if (w->kind == Kind::Button) {
            if (!IsPushButton(*w)) SetFocus(c[size_t(i)]);
            ClickButton(*w);
            return true;
        }
        SetFocus(c[size_t(i)]);
        return true;
    }
    return false;
}

Window* OpenListOf(Window& dlg) {
    for (HWND h : dlg.children)
        if (Window* w = Find(h); w && IsOpenList(*w)) return w;
    return nullptr;
}

// The dialog as a key arrives: its control with the focus (null when the
// focus is elsewhere or on the dialog itself) and its open list, if any.
struct KeyTarget {
    HWND dlg = nullptr;
    Window* d = nullptr;
    HWND focusH = nullptr;
    Window* focus = nullptr;
    Window* dropped = nullptr;
};

KeyTarget TargetOf(HWND dlg, Window& d) {
    KeyTarget k;
    k.dlg = dlg;
    k.d = &d;
    k.focusH = GetFocus();
    k.focus = TopLevelOf(k.focusH) == dlg ? Find(k.focusH) : nullptr;
    if (k.focus == &d) k.focus = nullptr;
    k.dropped = OpenListOf(d);
    return k;
}

// The id of the default button (IDOK for a window that is no dialog).
int DefaultId(const Window& d) {
    return d.kind == Kind::Dialog ? StateOf<DialogState>(d).defId : IDOK;
}

bool FocusIs(const KeyTarget& k, Kind kind) {
    return k.focus && k.focus->kind == kind;
}

void CancelDialog(const KeyTarget& k, LPARAM from) {
    SendMessage(k.dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), from);
}

// Tab closes an open list on its highlight and moves on in tab order.
void TabKey(const KeyTarget& k) {
    if (k.dropped) ComboChoose(*k.dropped);
    HWND next = NextTabItem(*k.d, k.focus ? k.focusH : nullptr, GetKeyState(VK_SHIFT) < 0);
    if (next) SetFocus(next);
}

// The arrows move in a list, else through the focus's group (not in an
// edit field); Home and End only in a list.
void ArrowKey(const KeyTarget& k, int vk) {
    if (FocusIs(k, Kind::Combo)) {
        ComboKey(*k.focus, vk);
    } else if (k.focus && k.focus->kind != Kind::Edit && vk != VK_HOME && vk != VK_END) {
        HWND next = NextGroupItem(*k.d, k.focusH, vk == VK_UP || vk == VK_LEFT);
        if (next && next != k.focusH) SetFocus(next);
    }
}

// Enter: an open list takes its highlight; a focused push button is pressed;
// else the default button (or, when the dialog has no such control, its id
// as a command).
void EnterKey(const KeyTarget& k) {
    if (k.dropped) {
        ComboChoose(*k.dropped);
        return;
    }
    if (k.focus && IsPushButton(*k.focus)) {
        ClickButton(*k.focus);
        return;
    }
    int defId = DefaultId(*k.d);
    Window* dw = Find(GetDlgItem(k.dlg, defId));
    if (dw) {
        if (IsUsable(*dw)) ClickButton(*dw);
    } else {
        SendMessage(k.dlg, WM_COMMAND, MAKEWPARAM(defId, BN_CLICKED), 0);
    }
}

// Esc closes an open list, else cancels the dialog.
void EscapeKey(const KeyTarget& k) {
    if (k.dropped) {
        ComboDrop(*k.dropped, false);
        return;
    }
    CancelDialog(k, reinterpret_cast<LPARAM>(GetDlgItem(k.dlg, IDCANCEL)));
}

void KeyDown(const KeyTarget& k, MSG* msg) {
    int vk = int(msg->wParam);
    switch (vk) {
        case VK_TAB:
            TabKey(k);
            break;
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
            ArrowKey(k, vk);
            break;
        case VK_F4:
            if (FocusIs(k, Kind::Combo))
                ComboDrop(*k.focus, !StateOf<ComboState>(*k.focus).dropped);
            break;
        case VK_RETURN:
            EnterKey(k);
            break;
        case VK_ESCAPE:
            EscapeKey(k);
            break;
        case VK_SPACE:
            if (FocusIs(k, Kind::Button))
                ClickButton(*k.focus);
            else
                TranslateMessage(msg);
            break;
        default:
            TranslateMessage(msg);
            break;
    }
}

// Alt+F4 closes the box as Cancel does; Alt+Down opens or closes a list;
// other Alt keys become WM_SYSCHAR for the hot letters.
void SysKeyDown(const KeyTarget& k, MSG* msg) {
    int vk = int(msg->wParam);
    if (vk == VK_F4)
        CancelDialog(k, 0);
    else if (vk == VK_DOWN && FocusIs(k, Kind::Combo))
        ComboDrop(*k.focus, !StateOf<ComboState>(*k.focus).dropped);
    else
        TranslateMessage(msg);
}

// A character goes to an edit field with the focus; in a list it picks the
// next entry with that letter; else it is a hot letter (a beep for none).
// Blanks and control characters do nothing more.
void CharTyped(const KeyTarget& k, const MSG* msg) {
    char ch = char(msg->wParam);
    if (FocusIs(k, Kind::Edit)) {
        EditChar(*k.focus, ch);
        return;
    }
    if (uint8_t(ch) < 0x21) return;
    if (FocusIs(k, Kind::Combo)) {
        ComboChar(*k.focus, ch);
        return;
    }
    MnemonicKey(*k.d, ch) || MessageBeep(0);
}

// Alt and a letter: an open list closes first.
void SysCharTyped(const KeyTarget& k, const MSG* msg) {
    if (k.dropped) ComboDrop(*k.dropped, false);
    MnemonicKey(*k.d, char(msg->wParam)) || MessageBeep(0);
}

}  // namespace

HWND NextTabItem(Window& dlg, HWND from, bool back) {
    auto& c = dlg.children;
    if (c.empty()) return nullptr;
    long n = long(c.size());
    long at = long(std::find(c.begin(), c.end(), from) - c.begin());
    if (at >= n) at = back ? 0 : n - 1;
    for (long step = 1; step <= n; ++step) {
        long i = ((at + (back ? -step : step)) % n + n) % n;
        Window* w = Find(c[size_t(i)]);
        if (w && (w->style & WS_TABSTOP) && TakesFocus(*w)) return c[size_t(i)];
    }
    return nullptr;
}

}  // namespace win

using namespace win;

// Every key message of the dialog and its controls is the dialog's; other
// messages are left to the loop.
BOOL WINAPI IsDialogMessage(HWND dlg, LPMSG msg) {
    Window* d = Find(dlg);
    if (!d || !msg || (msg->hwnd != dlg && TopLevelOf(msg->hwnd) != dlg)) return FALSE;
    KeyTarget k = TargetOf(dlg, *d);
    switch (msg->message) {
        case WM_KEYDOWN:
            KeyDown(k, msg);
            return TRUE;
        case WM_SYSKEYDOWN:
            SysKeyDown(k, msg);
            return TRUE;
        case WM_CHAR:
            CharTyped(k, msg);
            return TRUE;
        case WM_SYSCHAR:
            SysCharTyped(k, msg);
            return TRUE;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}
