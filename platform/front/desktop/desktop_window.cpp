#include "platform/front/desktop/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/front/desktop/root_window.h"
#include "platform/front/desktop/ttf_face.h"
#include "platform/front/headless/headless.h"
#include "platform/pc/dos.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/settings.h"
#include "platform/win/host.h"

namespace front {

namespace {

// The character a key types on a US keyboard, 0 for none.
char KeyChar(SDL_Keycode sym, bool shift) {
    if (sym >= SDLK_a && sym <= SDLK_z) return char(shift ? std::toupper(int(sym)) : int(sym));
    static const char kPlain[] = "1234567890-=[];'`\\,./ ";
    static const char kShifted[] = "!@#$%^&*()_+{}:\"~|<>? ";
    if (sym < 128) {
        for (size_t i = 0; kPlain[i]; ++i)
            if (char(sym) == kPlain[i]) return shift ? kShifted[i] : kPlain[i];
    }
    return 0;
}

int VirtualKey(SDL_Keycode sym) {
    struct Map {
        SDL_Keycode sym;
        int vk;
    };
    static const Map kMap[] = {
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},       {SDLK_BACKSPACE, VK_BACK},  {SDLK_SPACE, VK_SPACE},
        {SDLK_UP, VK_UP},         {SDLK_DOWN, VK_DOWN},       {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},   {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},
        {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_DELETE, VK_DELETE},
        {SDLK_INSERT, VK_INSERT}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
    };
    for (const Map& m : kMap)
        if (m.sym == sym) return m.vk;
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + int(sym - SDLK_F1);
    if (sym >= SDLK_a && sym <= SDLK_z) return std::toupper(int(sym));
    if (sym >= SDLK_0 && sym <= SDLK_9) return int(sym);
    return 0xBA;  // some other key
}

// The window a display mode draws into: the one given, else the one the
// screen saver names in XSCREENSAVER_WINDOW, else the root window (found
// through a hidden window of our own on the same display). 0 when there is
// none to be had.
uint64_t ForeignWindowId(const ForeignWindow& into, std::string& error) {
    if (into.id) return into.id;
    if (const char* named = std::getenv("XSCREENSAVER_WINDOW"); named && *named) {
        char* end = nullptr;
        unsigned long long id = std::strtoull(named, &end, 0);
        if (*end == 0 && id != 0) return id;
        error = std::string("XSCREENSAVER_WINDOW is not a window: ") + named;
        return 0;
    }
    uint64_t root = DisplayRootWindow();
    if (!root) error = "no root window to draw on: the display is not an X display";
    return root;
}

}  // namespace

bool DesktopWindow::Open(const char* title, const ForeignWindow& into, int& width, int& height,
                         std::string& error) {
    // Plain window-system pixels: a GPU path buys nothing for a few hundred
    // points a tick, and a software GL would spin all cores.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    if (into.used) {
        // Another process's window: drawn on as it is, never moved, sized,
        // given a cursor or destroyed.
        uint64_t id = ForeignWindowId(into, error);
        if (!id) return false;
        window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(id)));
        if (!window_) {
            error = "cannot draw into window " + std::to_string(id) + ": " + SDL_GetError();
            return false;
        }
        foreign_ = true;
        SDL_GetWindowSize(window_, &width_, &height_);
        width = width_;
        height = height_;
        return true;
    }
    bool inWindow = pc::settings::Windowed();
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = 640, mode.h = 480;
    width_ = inWindow ? 640 : mode.w;
    height_ = inWindow ? 480 : mode.h;
    pc::settings::ScreenSize(width_, height_);  // ZINE_SCREEN, when set
    // The window shows the desktop pixel for pixel; only what changed is sent.
    Uint32 flags = inWindow ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!inWindow) SDL_GetWindowSize(window_, &width_, &height_);
    // Where the pointer is now, in desktop pixels: the saver measures every
    // move from there.
    SDL_PumpEvents();
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 1, wh = 1;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    SDL_GetWindowSize(window_, &ww, &wh);
    pc::mouse::state().x = (gx - wx) * width_ / std::max(ww, 1);
    pc::mouse::state().y = (gy - wy) * height_ / std::max(wh, 1);
    width = width_;
    height = height_;
    SDL_AddEventWatch(&DesktopWindow::WatchEvent, this);
    return true;
}

// The layer draws straight into the window's own pixels when they are laid
// out as its screen is, so nothing is copied to show them and the screen is
// not held twice.
void DesktopWindow::UseWindowPixels(SDL_Surface* surface) {
    if (surface->pixels == inWindow_) return;
    inWindow_ = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch == surface->w * 4 &&
        win::MoveScreenTo(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h))
        inWindow_ = surface->pixels;
}

// A new size (even the same one) makes SDL replace the window's pixels the
// next time they are asked for: the screen goes back to the layer's own
// memory now, while they are still there. Called as the event is raised.
int DesktopWindow::WatchEvent(void* self, SDL_Event* e) {
    auto* w = static_cast<DesktopWindow*>(self);
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        w->inWindow_) {
        win::KeepScreenInOwnMemory();
        w->inWindow_ = nullptr;
    }
    return 1;
}

void DesktopWindow::Close() {
    if (inWindow_) win::KeepScreenInOwnMemory();
    inWindow_ = nullptr;
    SDL_DelEventWatch(&DesktopWindow::WatchEvent, this);
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

void DesktopWindow::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A display mode ends only when it is killed (SDL turns the signal
        // into SDL_QUIT); input is not its own.
        if (foreign_ && e.type != SDL_QUIT) continue;
        switch (e.type) {
            case SDL_QUIT:
                Close();
                std::exit(0);
            case SDL_KEYDOWN: {
                SDL_Keymod mod = SDL_GetModState();
                bool shift = mod & KMOD_SHIFT, alt = mod & KMOD_ALT;
                int vk = VirtualKey(e.key.keysym.sym);
                char ch = KeyChar(e.key.keysym.sym, shift);
                if (vk == VK_RETURN)
                    ch = '\r';
                else if (vk == VK_ESCAPE)
                    ch = 0x1B;
                else if (vk == VK_TAB)
                    ch = '\t';
                else if (vk == VK_BACK)
                    ch = '\b';
                if (alt && ch) ch = char(std::tolower(uint8_t(ch)));
                win::ReportKey(vk, ch, alt && vk != VK_MENU, shift);
                break;
            }
            case SDL_MOUSEMOTION:
                win::ReportPointerMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                win::ReportPointerMove(e.button.x, e.button.y);
                int which = e.button.button == SDL_BUTTON_LEFT    ? 0
                            : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                  : 2;
                win::ReportButton(which, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    hadFocus_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && hadFocus_) {
                    win::ReportActivation(false);
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redrawAll_ = true;
                }
                break;
            default:
                break;
        }
    }
}

// Sleeps until input comes, the layer's next timer is due or a picture held
// back by the frame limit is; nothing wakes in between.
void DesktopWindow::Idle() {
    uint32_t wait = win::desktop().idleMs;
    if (held_) {
        uint64_t since = SDL_GetTicks64() - lastPresent_;
        wait =
            std::min<uint32_t>(wait, since < kPresentGapMs ? uint32_t(kPresentGapMs - since) : 0);
    }
    SDL_WaitEventTimeout(nullptr, int(std::clamp<uint32_t>(wait, 1, kLongestWaitMs)));
}

// Shows what changed: only the touched tiles are sent to the display, from
// the window's own pixels when the layer draws there, else copied first.
void DesktopWindow::Present() {
    win::Desktop& d = win::desktop();
    int wantCursor = d.cursorShown ? 1 : 0;
    uint64_t now = SDL_GetTicks64();
    if (foreign_) {
        // The pointer is the screen saver's; and since a foreign window
        // tells us nothing of what covered it, all of it is sent again now
        // and then.
        wantCursor = cursorShown_;
        if (now - lastWhole_ >= 1000) {
            redrawAll_ = true;
            lastWhole_ = now;
        }
    }
    if (wantCursor != cursorShown_) {
        SDL_ShowCursor(wantCursor ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = wantCursor;
    }
    if (redrawAll_) {
        d.Touch(0, 0, d.width, d.height);
        redrawAll_ = false;
    }
    held_ = false;
    if (d.dirty.left >= d.dirty.right || !window_) return;
    if (now - lastPresent_ < kPresentGapMs) {
        held_ = true;
        return;
    }
    lastPresent_ = now;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    UseWindowPixels(surface);
    win::TakeChanges(changes_);
    const bool direct = d.pixels.data() == surface->pixels;
    rects_.clear();
    for (const RECT& c : changes_) {
        SDL_Rect r = {int(c.left), int(c.top), int(c.right - c.left), int(c.bottom - c.top)};
        r.w = std::min(r.w, std::min(surface->w, d.width) - r.x);
        r.h = std::min(r.h, std::min(surface->h, d.height) - r.y);
        if (r.w <= 0 || r.h <= 0) continue;
        if (!direct) {
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
                &d.pixels[size_t(r.y) * size_t(d.width) + size_t(r.x)], r.w, r.h, 32, d.width * 4,
                SDL_PIXELFORMAT_RGB888);
            if (!from) continue;
            SDL_Rect to = r;
            SDL_BlitSurface(from, nullptr, surface, &to);
            SDL_FreeSurface(from);
        }
        rects_.push_back(r);
    }
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
}

uint64_t DesktopWindow::Millis() {
    return SDL_GetTicks64();
}

void DesktopWindow::Sleep(uint32_t ms) {
    SDL_Delay(ms);
}

int RunWindowsProgram(const char* title, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int), const ForeignWindow& into) {
    std::string error;
    pc::ResetMachine();
    pc::dos::SetProgramPath(argv[0]);
    win::ShutInput(into.used);
    std::string which = ChooseFrontEnd(Purpose::Graphics);
    if (which == "headless") {
        // Headless is what is left without a display; it needs a script to
        // play the user, or the run would only end with the script's status.
        if (pc::settings::ScriptPath().empty()) {
            std::string name = argc > 0 && argv[0] ? argv[0] : "";
            if (size_t slash = name.rfind('/'); slash != std::string::npos)
                name.erase(0, slash + 1);
            std::fprintf(stderr,
                         "%s: no display for a window; set ZINE_SCRIPT to run it headless\n",
                         name.c_str());
            return 1;
        }
        static HeadlessFront headless;
        if (!headless.Load(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        pc::SetFrontEnd(&headless);
        if (!InstallDialogFace(error)) std::fprintf(stderr, "%s\n", error.c_str());
        return win::RunProgram(argc, argv, 640, 480, winMain);
    }
    if (which != "sdl") {
        std::fprintf(stderr, "ZINE_FRONTEND=%s: this program runs with sdl or headless\n",
                     which.c_str());
        return 2;
    }
    static DesktopWindow sdl;
    int width = 0, height = 0;
    if (!sdl.Open(title, into, width, height, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    pc::SetFrontEnd(&sdl);
    if (!InstallDialogFace(error)) std::fprintf(stderr, "%s\n", error.c_str());
    int code = win::RunProgram(argc, argv, width, height, winMain);
    sdl.Close();
    return code;
}

}  // namespace front
