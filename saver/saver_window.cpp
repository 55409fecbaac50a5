// The saver window's procedure: the engine starts with the window, its timer
// drives the drawing, and a black brush clears it for every new group.
#include "saver/whirl.h"

char SaverName[40] = "Whirligram";

namespace saver {
UINT_PTR TimerResult = 0;
}  // namespace saver

using namespace saver;

LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            StartEngine(hwnd, (const CREATESTRUCT*)lp);
            // 10 ms is below the system's timer resolution: the timer comes
            // as often as the system can deliver it. The engine counts the
            // time that passed and asks again for the time to its next batch.
            TimerResult = SetTimer(hwnd, kTimerId, kTimerMs, nullptr);
            break;
        case WM_TIMER:
            TimerMessage(hwnd);
            break;
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(hwnd, &rc);
            FillRect((HDC)wp, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
            return 0;
        }
        case WM_DESTROY:
            if (TimerResult) KillTimer(hwnd, kTimerId);
            break;
        default:
            break;
    }
    return DefaultSaverProc(hwnd, msg, wp, lp);
}
