// Stands in for the system's settings page in the Wine check: opens a window,
// starts "whirl.scr /p <window>" drawing into it, closes the window once the
// saver's window fills it (or after MILLISECONDS without) and reports whether
// the saver drew its window inside it and ended with it.
// Usage: preview_host.exe SAVER MILLISECONDS  (exit 0: it did both)
#include <windows.h>

#include <cstdio>
#include <cstdlib>

static bool childSeen = false;
static DWORD deadline = 0;

static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // The saver's window must be a child filling the client area.
        HWND child = FindWindowExA(window, nullptr, "WindowsScreenSaverClass", nullptr);
        RECT outer, inner;
        GetClientRect(window, &outer);
        if (child && GetClientRect(child, &inner) && EqualRect(&outer, &inner)) childSeen = true;
        if (!childSeen && GetTickCount() < deadline) return 0;
        KillTimer(window, 1);
        std::printf("saver window %s\n", childSeen ? "fills the preview" : "missing");
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "PreviewHost";
    RegisterClassA(&wc);
    HWND host =
        CreateWindowExA(0, "PreviewHost", "Preview Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        300, 220, 320, 240, nullptr, nullptr, wc.hInstance, nullptr);
    if (!host) return 2;

    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" /p %llu", argv[1],
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host)));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 2;
    deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2]));
    SetTimer(host, 1, 50, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DWORD waited = WaitForSingleObject(pi.hProcess, 5000);
    std::printf("saver %s\n", waited == WAIT_OBJECT_0 ? "ended with its window" : "still running");
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    return waited == WAIT_OBJECT_0 && childSeen ? 0 : 1;
}
