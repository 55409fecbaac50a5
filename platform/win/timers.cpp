// The system timer: SetTimer and KillTimer in steps of the timer's
// resolution, the tick count and the local time.
#include "platform/win/timers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/pc/clock.h"
#include "platform/pc/front_end.h"
#include "platform/pc/settings.h"
#include "platform/win/host.h"
#include "platform/win/window.h"

namespace win {

namespace {

// A timer is known by its window and id together, so two windows can use the same id. The window
// may be null.
struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    uint32_t period = 0;
    // On the clock of pc::front().Millis(), like the `now` that TakeDueTimer gets.
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct Timers {
    std::vector<Timer> list;
    bool fail = false;  // testing::FailTimers
};
Timers& Tm() {
    static Timers t;
    return t;
}

}  // namespace

uint32_t TimerResolution() {
    return pc::settings::TimerMs();
}

void KillTimersOf(HWND hwnd) {
    auto& t = Tm().list;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }),
            t.end());
}

bool TakeDueTimer(uint64_t now, MSG& msg) {
    for (Timer& t : Tm().list) {
        // The list is searched in the order the timers were set, so of several due timers the
        // earliest set comes first, not the longest overdue.
        if (now >= t.due) {
            t.due += t.period;
            // With a period of 50, due at 100 and now 270, the next point would be 150, which is
            // past, so it becomes 320.
            if (t.due <= now) t.due = now + t.period;  // missed ticks come as one message
            msg.hwnd = t.hwnd;
            msg.message = WM_TIMER;
            msg.wParam = WPARAM(t.id);
            msg.lParam = reinterpret_cast<LPARAM>(t.proc);
            msg.time = DWORD(now);
            return true;
        }
    }
    return false;
}

uint64_t NextTimerDue(uint64_t until) {
    // A timer already overdue gives a time in the past, which tells the caller not to wait.
    for (const Timer& t : Tm().list) until = std::min(until, t.due);
    return until;
}

void ResetTimers() {
    Tm().list.clear();
    Tm().fail = false;
}

namespace testing {
// While set, SetTimer returns 0; timers already in the list go on.
void FailTimers(bool fail) {
    Tm().fail = fail;
}
int TimerCount() {
    return int(Tm().list.size());
}
}  // namespace testing

}  // namespace win

using namespace win;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc) {
    Timers& s = Tm();
    // A null window is allowed, but a handle that is not in the window table is refused.
    if (s.fail || (hwnd && !Find(hwnd))) return 0;
    uint32_t res = TimerResolution();
    // Rounds up to whole steps, at least one. With a resolution of 55, 100 ms becomes 110 and 0 ms
    // becomes 55.
    uint32_t period = std::max<uint32_t>(res, (ms + res - 1) / res * res);
    for (Timer& t : s.list) {
        // Setting the same window and id again restarts that timer with the new period and
        // procedure, so there are no duplicates.
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = pc::front().Millis() + period;
            t.proc = proc;
            // 0 would mean failure, so an id of 0 is answered with 1.
            return id ? id : 1;
        }
    }
    s.list.push_back(Timer{hwnd, id, period, pc::front().Millis() + period, proc});
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = Tm().list;
    size_t before = t.size();
    t.erase(std::remove_if(t.begin(), t.end(),
                           [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; }),
            t.end());
    // TRUE when a timer was really removed.
    return t.size() != before;
}

DWORD WINAPI GetTickCount() {
    // Cut to 32 bits, so the count starts again at 0 after about 49.7 days.
    return DWORD(pc::front().Millis());
}

void WINAPI GetLocalTime(SYSTEMTIME* st) {
    uint32_t ms = pc::front().TimeOfDayMs();
    int y = 0, mo = 0, d = 0, wd = 0;
    pc::front().Today(y, mo, d, wd);
    st->wYear = WORD(y);
    st->wMonth = WORD(mo);
    st->wDay = WORD(d);
    st->wDayOfWeek = WORD(wd);
    // 45296789 ms is 12:34:56.789: the divisions give the hours, and the remainders of 60 and 1000
    // give the rest.
    st->wHour = WORD(ms / 3600000);
    st->wMinute = WORD(ms / 60000 % 60);
    st->wSecond = WORD(ms / 1000 % 60);
    st->wMilliseconds = WORD(ms % 1000);
}
