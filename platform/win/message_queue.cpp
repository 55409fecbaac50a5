// The message queue and the message loop's calls: posting, taking the next
// message (posted ones, then the quit request, then paints, then timers,
// then new input), translating keys into characters, dispatching and
// sending to a window's procedure.
#include "platform/win/message_queue.h"

#include <algorithm>
#include <deque>

#include "platform/pc/clock.h"
#include "platform/pc/front_end.h"
#include "platform/win/control.h"
#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "platform/win/z_order.h"

namespace win {

namespace {

struct QueuedMsg {
    MSG msg;
    bool alt = false, shift = false;
    bool toFocus = false;  // keys go to whatever has the focus when they are taken
};

struct Queue {
    std::deque<QueuedMsg> queue;
    bool quit = false;
    int quitCode = 0;
    bool shift = false, alt = false;  // held when the message being handled was sent
};
Queue& Q() {
    static Queue q;
    return q;
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, DWORD time) {
    return MSG{hwnd, message, wp, lp, time, PointerPos()};
}

// The next posted message whose window is still there; a key goes to the
// focus, else the active window, else the topmost one.
bool TakePosted(MSG& msg) {
    Queue& s = Q();
    while (!s.queue.empty()) {
        QueuedMsg q = s.queue.front();
        s.queue.pop_front();
        if (q.toFocus) {
            HWND target = GetFocus();
            if (!Find(target)) target = GetActiveWindow();
            if (!Find(target) && !zOrder().empty()) target = zOrder().front();
            if (!Find(target)) continue;
            q.msg.hwnd = target;
        }
        s.shift = q.shift;
        s.alt = q.alt;
        msg = q.msg;
        return true;
    }
    return false;
}

bool TakeQuit(MSG& msg) {
    Queue& s = Q();
    if (!s.quit) return false;
    s.quit = false;
    msg = MakeMsg(nullptr, WM_QUIT, WPARAM(s.quitCode), 0, GetTickCount());
    return true;
}

// WM_PAINT for the topmost shown window that needs painting.
bool TakePaint(MSG& msg) {
    for (HWND h : zOrder()) {
        Window* w = Find(h);
        if (w && w->needPaint && (w->style & WS_VISIBLE)) {
            msg = MakeMsg(h, WM_PAINT, 0, 0, GetTickCount());
            return true;
        }
    }
    return false;
}

bool TakeTimer(uint64_t now, MSG& msg) {
    if (!TakeDueTimer(now, msg)) return false;
    msg.pt = PointerPos();
    return true;
}

// Nothing to do: the screen is shown and the front end waits for input, at
// most until the next timer is due (or a second without one).
void Idle(uint64_t now) {
    uint64_t wake = NextTimerDue(now + 1000);
    desktop().idleMs = uint32_t(wake > now ? wake - now : 0);
    pc::front().Present();
    pc::front().Idle();
}

}  // namespace

void PostInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool alt, bool shift) {
    QueuedMsg q;
    q.msg = MakeMsg(hwnd, msg, wp, lp, DWORD(pc::front().Millis()));
    q.alt = alt;
    q.shift = shift;
    Q().queue.push_back(q);
}

void PostToFocus(UINT msg, WPARAM wp, LPARAM lp, bool alt, bool shift) {
    PostInput(nullptr, msg, wp, lp, alt, shift);
    Q().queue.back().toFocus = true;
}

void ForgetMessagesOf(HWND hwnd) {
    auto& q = Q().queue;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const QueuedMsg& m) {
                               return !m.toFocus && (m.msg.hwnd == hwnd || !Find(m.msg.hwnd));
                           }),
            q.end());
}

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

void ResetQueue() {
    Queue& s = Q();
    s.queue.clear();
    s.quit = false;
    s.quitCode = 0;
    s.shift = s.alt = false;
}

}  // namespace win

using namespace win;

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
    Q().quit = true;
    Q().quitCode = code;
}

BOOL WINAPI GetMessage(LPMSG msg, HWND, UINT, UINT) {
    for (;;) {
        if (TakePosted(*msg)) return TRUE;
        if (TakeQuit(*msg)) return FALSE;
        if (TakePaint(*msg)) return TRUE;
        uint64_t now = pc::front().Millis();
        if (TakeTimer(now, *msg)) return TRUE;
        // Input is taken only when everything before it has been handled,
        // so a script's next step sees what its last key did.
        PollPcDevices();
        if (!Q().queue.empty()) continue;
        Idle(now);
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
    q.alt = Q().alt;
    q.shift = Q().shift;
    Q().queue.push_front(q);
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
        if (Window* w = Find(msg->hwnd))
            w->needPaint = false;  // a procedure that did not paint still validates
    return r;
}

short WINAPI GetKeyState(int vk) {
    if (vk == VK_SHIFT) return Q().shift ? short(0x8000) : 0;
    if (vk == VK_MENU) return Q().alt ? short(0x8000) : 0;
    return 0;
}
