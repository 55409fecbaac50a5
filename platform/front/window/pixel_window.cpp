// The pixel-screen window front end (SDL2).
#include "platform/front/window/pixel_window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/front/common/arrow.h"
#include "platform/front/window/key_map.h"
#include "platform/front/window/pads.h"
#include "platform/front/window/picture.h"
#include "platform/front/window/quiet_stderr.h"
#include "platform/front/window/renderer.h"
#include "platform/front/window/speaker.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/pc/screen.h"

namespace front {

namespace {

constexpr uint32_t kPresentGapMs = 5;  // at most one redraw this often while busy
// Host events are fetched every 4 ms, or every 10 ms once nothing has come
// for a quarter of a second; an idle poll sleeps 1 ms, or 5 ms when quiet.
constexpr int kPumpGapUs = 4000;
constexpr int kQuietPumpGapUs = 10000;
constexpr uint64_t kQuietAfterMs = 250;
constexpr uint32_t kQuietSleepMs = 5;

class PixelWindow : public pc::FrontEnd {
  public:
    ~PixelWindow() override {
        speaker_.Close();
        pads_.Close();
        if (scaled_) SDL_DestroyTexture(scaled_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool Open(const char* title, std::string& error) {
        // Ctrl+C in the terminal should stop the program, not press Esc.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window's own pixels are the window system's, never a GL
        // texture: a software GL would cost more than all the drawing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        int failed;
        {
            QuietStderr quiet;
            failed = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        if (failed != 0) {
            error = SDL_GetError();
            return false;
        }
        // When no display answers, SDL falls back to drivers that show
        // nothing; a window nobody can see is no window, unless asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (driver &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(asked && *asked)) {
            error = "no display to open a window on";
            return false;
        }
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        if (!ChooseRenderer(window_, renderer_, texture_, error)) return false;
        pads_.Open();
        SDL_StartTextInput();
        start_ = std::chrono::steady_clock::now();
        dirty_ = true;
        Redraw();
        return true;
    }

    // Host events are fetched at most every few milliseconds: each fetch
    // costs several round trips to the display, and a program's poll loop
    // asks thousands of times a second. Keys and clicks wait at most that long.
    void Poll() override {
        if (PumpDue()) Pump();
        AfterEvents(false);
    }

    // Nothing pending: show what changed, then sleep a millisecond, or five
    // after a quarter of a second without host input. Each wake-up costs the
    // host more than the work done in it, and a poll loop comes here once or
    // twice a pass, so this is what keeps an idle game cool.
    void Idle() override {
        if (PumpDue()) Pump();
        AfterEvents(true);
        SDL_Delay(Quiet() ? kQuietSleepMs : 1);
    }

    void Present() override {
        dirty_ = true;
        Redraw();
    }

    void Tone(uint32_t hz) override { speaker_.Tone(hz, Millis()); }

    uint64_t Millis() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start_)
                            .count());
    }

    void Sleep(uint32_t ms) override {
        // Keys typed during a delay go into the buffer, as on the PC.
        uint64_t until = Millis() + ms;
        for (uint64_t now = Millis(); now < until; now = Millis()) {
            Pump();
            AfterEvents(true);
            SDL_Delay(uint32_t(std::min<uint64_t>(until - now, 5)));
        }
        Pump();
        AfterEvents(true);
    }

    bool StdoutIsConsole() override { return isatty(STDOUT_FILENO) == 1; }

  private:
    bool Quiet() { return Millis() - lastActivity_ > kQuietAfterMs; }

    bool PumpDue() {
        auto now = std::chrono::steady_clock::now();
        return now - lastPump_ >= std::chrono::microseconds(Quiet() ? kQuietPumpGapUs : kPumpGapUs);
    }

    void Pump() {
        lastPump_ = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }

    void Handle(const SDL_Event& e) {
        pc::mouse::State& m = pc::mouse::state();
        lastActivity_ = Millis();
        if (pads_.Handle(e, lastActivity_)) return;
        switch (e.type) {
            case SDL_QUIT:
                if (++closeRequests_ == 1) {
                    pc::bios::PushKey(pc::keys::kEsc);
                } else {
                    throw pc::ExitRequest{0};
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    dirty_ = wholeWindow_ = true;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& k = e.key.keysym;
                if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
                    if (!e.key.repeat) ToggleFullScreen();
                    break;
                }
                uint16_t code = KeyToBios(k.sym, k.mod);
                if (code) pc::bios::PushKey(code);
                // Alt or Ctrl with a letter is a key of its own; the host may
                // still send the letter as text right after, which is dropped.
                textTaken_ = code && k.sym >= 0x20 && k.sym < 0x7F;
                break;
            }
            case SDL_TEXTINPUT:
                if (textTaken_) {
                    textTaken_ = false;
                    break;
                }
                // Only what a US PC keyboard can type; other characters are dropped.
                for (const char* p = e.text.text; *p; ++p) {
                    unsigned char c = static_cast<unsigned char>(*p);
                    if (c >= 0x20 && c < 0x7F) pc::bios::PushKey(pc::keys::CharCode(c));
                }
                break;
            case SDL_MOUSEMOTION: {
                int x, y;
                PointerToDriver(picture_, ToDrawable(e.motion.x, true),
                                ToDrawable(e.motion.y, false), x, y);
                m.x = std::clamp(x, m.minX, m.maxX);
                m.y = std::clamp(y, m.minY, m.maxY);
                if (m.shown == 0) dirty_ = true;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int which = e.button.button == SDL_BUTTON_LEFT     ? 0
                            : e.button.button == SDL_BUTTON_RIGHT  ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                   : -1;
                if (which < 0) break;
                uint16_t bit = uint16_t(1u << which);
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    m.buttons = uint16_t(m.buttons | bit);
                    readsAtPress_[which] = m.reads;
                    releaseDue_ = uint16_t(releaseDue_ & ~bit);
                } else if (m.installed && m.reads == readsAtPress_[which]) {
                    releaseDue_ = uint16_t(releaseDue_ | bit);  // not seen down yet
                } else {
                    m.buttons = uint16_t(m.buttons & ~bit);
                }
                break;
            }
            default:
                break;
        }
    }

    void DrawableSize(int& w, int& h) {
        if (renderer_)
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        else
            SDL_GetWindowSizeInPixels(window_, &w, &h);
    }

    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    int ToDrawable(int v, bool horizontal) {
        int ww, wh, dw, dh;
        SDL_GetWindowSize(window_, &ww, &wh);
        DrawableSize(dw, dh);
        if (horizontal) return ww > 0 ? v * dw / ww : v;
        return wh > 0 ? v * dh / wh : v;
    }

    // A button let go of before the program read the driver while it was
    // down stays down until that read: a short click or a tap brings its
    // press and its release in one batch of host events, and the program,
    // which only ever sees the buttons as they are, would miss it.
    void SettleButtons() {
        pc::mouse::State& m = pc::mouse::state();
        for (int which = 0; which < 3 && releaseDue_; ++which) {
            uint16_t bit = uint16_t(1u << which);
            if (!(releaseDue_ & bit) || m.reads == readsAtPress_[which]) continue;
            releaseDue_ = uint16_t(releaseDue_ & ~bit);
            m.buttons = uint16_t(m.buttons & ~bit);
        }
    }

    void AfterEvents(bool idle) {
        SettleButtons();
        if (pads_.Held()) {
            pads_.Tick(Millis());
            lastActivity_ = Millis();  // repeats come on time, not after a quiet pause
        }
        pc::bios::SetShiftFlags(ShiftFlagsFor(uint16_t(SDL_GetModState()), pc::bios::ShiftFlags()));
        const pc::Screen& s = pc::screen();
        const pc::mouse::State& m = pc::mouse::state();
        if (s.generation != shownGeneration_ || (m.shown == 0) != cursorShown_ ||
            (cursorShown_ && (m.x != cursorX_ || m.y != cursorY_)))
            dirty_ = true;
        if (dirty_ && (idle || Millis() - lastPresent_ >= kPresentGapMs)) Redraw();
        // The host pointer gives way to the driver's arrow while a driver is
        // installed; told only on a change, as each call reaches the display.
        if (m.installed != hostCursorHidden_) {
            hostCursorHidden_ = m.installed;
            SDL_ShowCursor(hostCursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
        }
        speaker_.Settle(Millis());
    }

    void ToggleFullScreen() {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                    SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!full) {
            SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
            // Not every window manager (or none at all) gives the old size back.
            if (windowedW_ > 0 && windowedH_ > 0)
                SDL_SetWindowSize(window_, windowedW_, windowedH_);
        }
        dirty_ = true;
    }

    void Redraw() {
        const pc::Screen& s = pc::screen();
        const pc::mouse::State& m = pc::mouse::state();
        shownGeneration_ = s.generation;
        cursorShown_ = m.shown == 0;
        cursorX_ = m.x;
        cursorY_ = m.y;
        dirty_ = false;
        lastPresent_ = Millis();

        bool content = false;
        if (s.kind == pc::Screen::Pixels && s.render && s.width == 320 && s.height == 200) {
            s.render(rgb_);
            content = rgb_.size() == 320u * 200u;
            if (content && cursorShown_) DrawArrow(rgb_.data(), m.x / 2, m.y);
        }
        if (!content) rgb_.assign(320u * 200u, 0);
        if (renderer_) {
            PresentWithRenderer();
        } else {
            PresentInWindowPixels();
        }
        // Something is on the screen: time to look for the sound device.
        if (!speaker_.Tried() && content) speaker_.Open();
    }

    void PresentWithRenderer() {
        int dw, dh;
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
        picture_ = FitPicture(dw, dh);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_UpdateTexture(texture_, nullptr, rgb_.data(), 320 * 4);
        DrawPicture();
        SDL_RenderPresent(renderer_);
    }

    // Whole pixels across, rows stretched to 4:3: the screen goes first into
    // a target n times its size (sharp), which is then smoothed to the
    // picture's height, so rows do not come out uneven.
    void DrawPicture() {
        int n = std::max(1, picture_.w / 320);
        if (!scaled_ || scaledN_ != n) {
            if (scaled_) SDL_DestroyTexture(scaled_);
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, 320 * n, 200 * n);
            scaledN_ = n;
            if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
        }
        SDL_Rect dst{picture_.x, picture_.y, picture_.w, picture_.h};
        if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, scaled_, nullptr, &dst);
        } else {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        }
    }

    // Draws the picture into the window's pixels and sends the display only
    // the part that changed since the last picture.
    void PresentInWindowPixels() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface->format->BytesPerPixel != 4) return;
        Rect fit = FitPicture(surface->w, surface->h);
        if (surface != shownSurface_ || fit.x != picture_.x || fit.y != picture_.y ||
            fit.w != picture_.w || fit.h != picture_.h || shown_.size() != rgb_.size())
            wholeWindow_ = true;
        picture_ = fit;
        uint32_t* out = static_cast<uint32_t*>(surface->pixels);
        const int pitch = surface->pitch / 4;
        if (wholeWindow_) {
            shownSurface_ = surface;
            rows_ = PictureRows(picture_);
            columns_ = PictureColumns(picture_);
            SDL_FillRect(surface, nullptr, 0);
            DrawPictureSpan(rgb_.data(), rows_, columns_, 0, picture_.h, 0, picture_.w,
                            out + picture_.y * pitch + picture_.x, pitch);
            SDL_UpdateWindowSurface(window_);
            shown_ = rgb_;
            wholeWindow_ = false;
            return;
        }
        // The screen rows and columns that changed.
        int top = 200, bottom = -1, left = 320, right = -1;
        for (int y = 0; y < 200; ++y) {
            const uint32_t* now = &rgb_[size_t(y) * 320];
            const uint32_t* was = &shown_[size_t(y) * 320];
            if (std::memcmp(now, was, 320 * 4) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            int l = 0, r = 319;
            while (now[l] == was[l]) ++l;
            while (now[r] == was[r]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
        if (bottom < 0) return;
        // The picture's rows and columns made from them.
        int y0 = picture_.h, y1 = 0, x0 = picture_.w, x1 = 0;
        for (int y = 0; y < picture_.h; ++y) {
            const PictureRow& r = rows_[size_t(y)];
            if ((r.upper >= top && r.upper <= bottom) ||
                (r.weight && r.lower >= top && r.lower <= bottom)) {
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
        }
        for (int x = 0; x < picture_.w; ++x) {
            if (columns_[size_t(x)] >= left && columns_[size_t(x)] <= right) {
                x0 = std::min(x0, x);
                x1 = x + 1;
            }
        }
        if (y0 >= y1 || x0 >= x1) return;
        DrawPictureSpan(rgb_.data(), rows_, columns_, y0, y1, x0, x1,
                        out + picture_.y * pitch + picture_.x, pitch);
        SDL_Rect changed{picture_.x + x0, picture_.y + y0, x1 - x0, y1 - y0};
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
        shown_ = rgb_;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int scaledN_ = 0;
    Rect picture_ = {0, 0, 960, 720};
    std::vector<uint32_t> rgb_;
    // Drawing into the window's pixels: the picture last shown, the window
    // pixels it went to and the rows and columns of its size.
    std::vector<uint32_t> shown_;
    SDL_Surface* shownSurface_ = nullptr;
    std::vector<PictureRow> rows_;
    std::vector<int16_t> columns_;
    bool wholeWindow_ = true;
    bool dirty_ = true;
    uint32_t shownGeneration_ = 0;
    bool cursorShown_ = false;
    int cursorX_ = 0, cursorY_ = 0;
    uint64_t lastPresent_ = 0;
    uint64_t lastActivity_ = 0;  // last host input
    int closeRequests_ = 0;
    bool hostCursorHidden_ = false;
    bool textTaken_ = false;             // the last key down was Alt/Ctrl plus a character
    uint32_t readsAtPress_[3] = {};      // the driver's read count at each button's last press
    uint16_t releaseDue_ = 0;            // buttons let go of, kept down until the driver is read
    int windowedW_ = 0, windowedH_ = 0;  // the window's size before full screen

    WindowSpeaker speaker_;
    WindowPads pads_;

    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPump_;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> MakePixelWindow(const char* title, std::string& error) {
    auto w = std::make_unique<PixelWindow>();
    if (!w->Open(title, error)) return nullptr;
    return w;
}

std::unique_ptr<pc::FrontEnd> MakePixelWindow(const char* title) {
    std::string error;
    auto w = MakePixelWindow(title, error);
    if (!w) std::fprintf(stderr, "no window: %s\n", error.c_str());
    return w;
}

}  // namespace front
