#include "platform/front/desktop/desktop_window.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/settings.h"
#include "platform/win/host.h"

namespace front {

namespace {

// The character a key types on a US keyboard, 0 for none; `key` is the
// key without Shift (XKeyName).
char KeyChar(uint32_t key, bool shift) {
    if (key >= 'a' && key <= 'z') return char(shift ? std::toupper(int(key)) : int(key));
    static const char kPlain[] = "1234567890-=[];'`\\,./ ";
    static const char kShifted[] = "!@#$%^&*()_+{}:\"~|<>? ";
    if (key < 128) {
        for (size_t i = 0; kPlain[i]; ++i)
            if (char(key) == kPlain[i]) return shift ? kShifted[i] : kPlain[i];
    }
    return 0;
}

int VirtualKey(uint32_t key) {
    struct Map {
        uint32_t key;
        int vk;
    };
    static const Map kMap[] = {
        {kXKeyReturn, VK_RETURN},
        {kXKeyEscape, VK_ESCAPE},
        {kXKeyTab, VK_TAB},
        {kXKeyBackspace, VK_BACK},
        {' ', VK_SPACE},
        {kXKeyUp, VK_UP},
        {kXKeyDown, VK_DOWN},
        {kXKeyLeft, VK_LEFT},
        {kXKeyRight, VK_RIGHT},
        {kXKeyHome, VK_HOME},
        {kXKeyEnd, VK_END},
        {kXKeyPageUp, VK_PRIOR},
        {kXKeyPageDown, VK_NEXT},
        {kXKeyDelete, VK_DELETE},
        {kXKeyInsert, VK_INSERT},
        {kXKeyShift, VK_SHIFT},
        {kXKeyControl, VK_CONTROL},
        {kXKeyAlt, VK_MENU},
    };
    for (const Map& m : kMap)
        if (m.key == key) return m.vk;
    if (key >= kXKeyF1 && key < kXKeyF1 + 12) return VK_F1 + int(key - kXKeyF1);
    if (key >= 'a' && key <= 'z') return std::toupper(int(key));
    if (key >= '0' && key <= '9') return int(key);
    return 0xBA;  // some other key
}

// The window a display mode draws into: the one given, else the one the
// screen saver names in XSCREENSAVER_WINDOW, else (0) the root window.
bool ForeignWindowId(const ForeignWindow& into, uint64_t& id, std::string& error) {
    id = into.id;
    if (id) return true;
    if (const char* named = std::getenv("XSCREENSAVER_WINDOW"); named && *named) {
        char* end = nullptr;
        unsigned long long n = std::strtoull(named, &end, 0);
        if (*end == 0 && n != 0) {
            id = n;
            return true;
        }
        error = std::string("XSCREENSAVER_WINDOW is not a window: ") + named;
        return false;
    }
    return true;
}

uint64_t MonotonicMillis() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

}  // namespace

bool DesktopWindow::Open(const char* title, const ForeignWindow& into, const DialogWindow& dialog,
                         int& width, int& height, std::string& error) {
    if (!x_.Connect(error)) return false;
    open_ = true;
    if (into.used) {
        // Another process's window: drawn on as it is, never moved, sized,
        // given a cursor or destroyed.
        uint64_t id = 0;
        if (!ForeignWindowId(into, id, error) || !x_.OpenForeign(id, width_, height_, error))
            return false;
        foreign_ = true;
        width = width_;
        height = height_;
        return true;
    }
    if (dialog.used) {
        width_ = width = dialog.width;
        height_ = height = dialog.height;
        if (!x_.OpenOwn(dialog.title.c_str(), XWindow::Placed, width_, height_, error))
            return false;
        x_.Pointer(pc::mouse::state().x, pc::mouse::state().y);
        return true;
    }
    bool inWindow = pc::settings::Windowed();
    if (inWindow) {
        width_ = 640;
        height_ = 480;
        pc::settings::ScreenSize(width_, height_);  // ZINE_SCREEN, when set
    } else {
        x_.ScreenSize(width_, height_);
    }
    // The window shows the desktop pixel for pixel; only what changed is sent.
    if (!x_.OpenOwn(title, inWindow ? XWindow::Centred : XWindow::FullScreen, width_, height_,
                    error))
        return false;
    // Where the pointer is now: the saver measures every move from there.
    x_.Pointer(pc::mouse::state().x, pc::mouse::state().y);
    width = width_;
    height = height_;
    return true;
}

void DesktopWindow::Close() {
    if (!open_) return;
    win::KeepScreenInOwnMemory();
    x_.Close();
    open_ = false;
}

void DesktopWindow::Quit() {
    Close();
    throw pc::ExitRequest{0};
}

void DesktopWindow::Report(const XInput& in) {
    switch (in.kind) {
        case XInput::Key: {
            int vk = VirtualKey(in.key);
            char ch = KeyChar(in.key, in.shift);
            if (vk == VK_RETURN)
                ch = '\r';
            else if (vk == VK_ESCAPE)
                ch = 0x1B;
            else if (vk == VK_TAB)
                ch = '\t';
            else if (vk == VK_BACK)
                ch = '\b';
            if (in.alt && ch) ch = char(std::tolower(uint8_t(ch)));
            win::ReportKey(vk, ch, in.alt && vk != VK_MENU, in.shift);
            break;
        }
        case XInput::Motion:
            win::ReportPointerMove(in.x, in.y);
            break;
        case XInput::Button: {
            win::ReportPointerMove(in.x, in.y);
            int which = in.button == 1 ? 0 : in.button == 3 ? 1 : 2;
            win::ReportButton(which, in.down);
            break;
        }
        case XInput::FocusGained:
            hadFocus_ = true;
            break;
        case XInput::FocusLost:
            if (hadFocus_) win::ReportActivation(false);
            break;
        default:
            break;
    }
}

void DesktopWindow::Poll() {
    for (XInput in = x_.Next(); in.kind != XInput::Nothing; in = x_.Next()) {
        if (in.kind == XInput::Quit) Quit();
        if (in.kind == XInput::Exposed) {
            redrawAll_ = true;
            continue;
        }
        // A display mode ends only when it is killed; input is not its own.
        if (!foreign_) Report(in);
    }
}

// Sleeps until input comes, the layer's next timer is due or a picture held
// back by the frame limit is; nothing wakes in between.
void DesktopWindow::Idle() {
    uint32_t wait = win::desktop().idleMs;
    if (held_) {
        uint64_t since = MonotonicMillis() - lastPresent_;
        wait =
            std::min<uint32_t>(wait, since < kPresentGapMs ? uint32_t(kPresentGapMs - since) : 0);
    }
    x_.Wait(std::clamp<uint32_t>(wait, 1, kLongestWaitMs));
}

// Shows what changed: only the touched tiles are sent to the display, from
// the pixels shared with it when the layer draws there.
void DesktopWindow::Present() {
    win::Desktop& d = win::desktop();
    uint64_t now = MonotonicMillis();
    if (foreign_) {
        // A foreign window tells us nothing of what covered it, so all of
        // it is sent again now and then.
        if (now - lastWhole_ >= 1000) {
            redrawAll_ = true;
            lastWhole_ = now;
        }
    } else {
        x_.ShowCursor(d.cursorShown);
    }
    if (redrawAll_) {
        d.Touch(0, 0, d.width, d.height);
        redrawAll_ = false;
    }
    held_ = false;
    if (d.dirty.left >= d.dirty.right || !open_) return;
    if (now - lastPresent_ < kPresentGapMs) {
        held_ = true;
        return;
    }
    lastPresent_ = now;
    uint32_t* shared = x_.SharedPixels();
    if (shared && d.pixels.data() != shared) win::MoveScreenTo(shared, width_, height_);
    win::TakeChanges(changes_);
    const bool direct = d.pixels.data() == shared;
    rects_.clear();
    for (const RECT& c : changes_) {
        XRect r = {int(c.left), int(c.top), int(c.right - c.left), int(c.bottom - c.top)};
        r.w = std::min(r.w, std::min(width_, d.width) - r.x);
        r.h = std::min(r.h, std::min(height_, d.height) - r.y);
        if (r.w <= 0 || r.h <= 0) continue;
        if (shared && !direct) {
            // A desktop of another size than the window (ZINE_SCREEN on a
            // full screen): its rows are copied over.
            for (int y = r.y; y < r.y + r.h; ++y)
                std::copy_n(&d.pixels[size_t(y) * size_t(d.width) + size_t(r.x)], r.w,
                            shared + size_t(y) * size_t(width_) + size_t(r.x));
        }
        rects_.push_back(r);
    }
    if (rects_.empty()) return;
    if (shared)
        x_.Send(shared, width_, height_, rects_.data(), int(rects_.size()));
    else
        x_.Send(d.pixels.data(), d.width, d.height, rects_.data(), int(rects_.size()));
}

uint64_t DesktopWindow::Millis() {
    return MonotonicMillis();
}

void DesktopWindow::Sleep(uint32_t ms) {
    timespec t = {time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

}  // namespace front
