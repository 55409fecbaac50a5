#include "platform/front/web/page_front.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/front/common/arrow.h"
#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_text.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"

namespace front {

namespace {

// Input is looked for at most this often while the program is busy, and
// the tab is given back at least this often even when it never waits, so
// the page keeps drawing and taking keys.
constexpr uint64_t kBusyYieldMs = 30;
// An idle poll sleeps this long, or longer once nothing has come in and
// nothing has changed on the screen for a while; input ends a sleep at once.
// The browser wakes a sleeping tab no sooner than about every 4 ms, and each
// wake-up costs the tab more than the work done in it (the program's stack
// is taken down and put back), so a quiet program wakes seldom.
constexpr uint32_t kIdleSleepMs = 4;
constexpr uint32_t kQuietSleepMs = 80;
constexpr uint64_t kQuietAfterMs = 250;
// What the program wrote to its folders is kept this often.
constexpr uint64_t kKeepEveryMs = 1000;

}  // namespace

PageFront::PageFront(bool console) : console_(console), start_(emscripten_get_now()) {}

uint64_t PageFront::Millis() {
    return uint64_t(emscripten_get_now() - start_);
}

void PageFront::Poll() {
    TakeEvents();
    if (Millis() - lastYield_ >= kBusyYieldMs) Yield(0);
}

bool PageFront::Quiet() {
    uint64_t now = Millis();
    return now - lastInput_ > kQuietAfterMs && now - lastChange_ > kQuietAfterMs;
}

void PageFront::Idle() {
    if (Quiet())
        Yield(kQuietSleepMs, true);
    else
        Yield(kIdleSleepMs);
}

void PageFront::Present() {
    dirty_ = true;
}

void PageFront::Tone(uint32_t hz) {
    zine_page_tone(hz);
}

void PageFront::Sleep(uint32_t ms) {
    // Keys typed during a delay go into the buffer, as on the PC.
    uint64_t until = Millis() + ms;
    Yield(ms);
    while (Millis() < until) Yield(uint32_t(until - Millis()));
}

void PageFront::Yield(uint32_t ms, bool untilInput) {
    Show();
    uint64_t now = Millis();
    if (now - lastKeep_ >= kKeepEveryMs) {
        lastKeep_ = now;
        zine_page_keep_files();
    }
    if (untilInput)
        zine_page_wait(ms);
    else
        emscripten_sleep(ms);
    lastYield_ = Millis();
    TakeEvents();
}

void PageFront::TakeEvents() {
    PageEvent e;
    while (zine_page_take_event(&e)) {
        lastInput_ = Millis();
        switch (e.kind) {
            case PageKeyDown:
            case PageKeyUp: {
                page::KeyPress k;
                k.key = e.key;
                k.code = e.code;
                k.shift = e.flags & 1;
                k.ctrl = e.flags & 2;
                k.alt = e.flags & 4;
                pc::bios::SetShiftFlags(
                    page::ShiftFlagsFor(k.shift, k.ctrl, k.alt, pc::bios::ShiftFlags()));
                OnKey(k, e.kind == PageKeyDown);
                break;
            }
            case PagePointer:
                OnPointer(e.x, e.y);
                break;
            case PageButton:
                OnPointer(e.x, e.y);
                OnButton(e.button, e.down != 0);
                break;
            case PageCloseAsked:
                // As closing the window: Esc first, so the program asks its
                // own question and saves what it has to; then at once.
                if (++closeRequests_ == 1) {
                    pc::bios::PushKey(pc::keys::kEsc);
                } else {
                    throw pc::ExitRequest{0};
                }
                break;
            case PageFocus:
                OnFocus(e.down != 0);
                break;
            case PageGamepad:
                OnGamepad(uint32_t(e.button), e.x, e.y);
                break;
            default:
                break;
        }
    }
    // A held direction repeats as a held key; while one is held the
    // program does not fall into its long sleeps, so repeats come on time.
    pads_.Tick(Millis());
    if (pads_.Held()) lastInput_ = Millis();
}

void PageFront::OnGamepad(uint32_t pressed, int x, int y) {
    uint32_t held = 0;
    for (int i = 0; i < 32; ++i)
        if (pressed & (1u << i)) {
            pad::Button b = pad::ButtonOfStandardIndex(i);
            if (b < pad::kButtons) held |= 1u << b;
        }
    pads_.SetButtons(held, Millis());
    pads_.SetStick(x, y, Millis());
}

void PageFront::OnKey(const page::KeyPress& k, bool down) {
    if (!down) return;
    if (uint16_t code = page::BiosCodeOf(k)) pc::bios::PushKey(code);
}

void PageFront::OnPointer(int x, int y) {
    // Screen units to the driver's, as the automation script's "move" has it.
    const pc::Screen& s = pc::screen();
    if (s.kind == pc::Screen::Text) {
        x *= 8;
        y *= 8;
    } else if (s.kind == pc::Screen::Pixels && s.width == 320) {
        x *= 2;
    }
    pc::mouse::State& m = pc::mouse::state();
    m.x = std::clamp(x, m.minX, m.maxX);
    m.y = std::clamp(y, m.minY, m.maxY);
}

void PageFront::OnButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    pc::mouse::State& m = pc::mouse::state();
    uint16_t bit = uint16_t(1u << button);
    m.buttons = uint16_t(down ? (m.buttons | bit) : (m.buttons & ~bit));
}

void PageFront::Show() {
    const pc::Screen& s = pc::screen();
    if (s.kind == pc::Screen::Pixels) ShowPixels();
    if (s.kind == pc::Screen::Text) ShowText();
    shownKind_ = s.kind;
}

void PageFront::ShowPixels() {
    const pc::Screen& s = pc::screen();
    const pc::mouse::State& m = pc::mouse::state();
    bool arrow = m.shown == 0 && s.width == 320 && s.height == 200;
    // The page's own pointer gives way to the driver's arrow while a driver
    // is installed, as in the window.
    int hide = m.installed ? 1 : 0;
    if (hide != pointerHidden_) {
        pointerHidden_ = hide;
        zine_page_pointer_hidden(hide != 0);
    }
    if (!dirty_ && shownKind_ == pc::Screen::Pixels && s.generation == shownGeneration_ &&
        arrow == shownCursor_ && (!arrow || (m.x == shownX_ && m.y == shownY_)))
        return;
    if (!s.render || s.width <= 0 || s.height <= 0) return;
    dirty_ = false;
    shownGeneration_ = s.generation;
    shownCursor_ = arrow;
    shownX_ = m.x;
    shownY_ = m.y;
    s.render(rgb_);
    size_t n = size_t(s.width) * size_t(s.height);
    if (rgb_.size() != n) return;
    lastChange_ = Millis();
    if (arrow) DrawArrow(rgb_.data(), m.x / 2, m.y);
    rgba_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = rgb_[i];
        rgba_[4 * i] = uint8_t(p >> 16);
        rgba_[4 * i + 1] = uint8_t(p >> 8);
        rgba_[4 * i + 2] = uint8_t(p);
        rgba_[4 * i + 3] = 0xFF;
    }
    zine_page_pixels(s.width, s.height, 0, 0, s.width, s.height, rgba_.data());
}

void PageFront::ShowText() {
    const pc::Screen& s = pc::screen();
    if (s.rows <= 0 || s.cols <= 0 || s.rows > 60 || s.cols > 132) return;
    size_t bytes = size_t(s.rows) * size_t(s.cols) * 2;
    std::vector<uint8_t> now(bytes);
    pc::PeekBytes(pc::FarPtr{s.segment, 0}, now.data(), bytes);
    int cursorRow = s.cursorHidden ? -1 : s.cursorRow,
        cursorCol = s.cursorHidden ? -1 : s.cursorCol;
    bool fresh = shownKind_ != pc::Screen::Text || s.rows != shownRows_ || s.cols != shownCols_ ||
                 s.mono != shownMono_ || cells_.size() != bytes;
    if (fresh) {
        zine_page_text(s.rows, s.cols, s.mono);
        shownRows_ = s.rows;
        shownCols_ = s.cols;
        shownMono_ = s.mono;
    }
    for (int r = 0; r < s.rows; ++r) {
        const uint8_t* row = now.data() + size_t(r) * size_t(s.cols) * 2;
        bool same =
            !fresh && std::memcmp(row, cells_.data() + (row - now.data()), size_t(s.cols) * 2) == 0;
        int colNow = r == cursorRow ? cursorCol : -1,
            colBefore = r == shownCursorRow_ ? shownCursorCol_ : -1;
        if (same && colNow == colBefore) continue;
        lastChange_ = Millis();
        zine_page_text_row(
            r, page::RowHtml(row, s.cols, s.mono, r == cursorRow ? cursorCol : -1).c_str());
    }
    cells_ = std::move(now);
    shownCursorRow_ = cursorRow;
    shownCursorCol_ = cursorCol;
}

}  // namespace front
