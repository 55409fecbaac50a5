#include "platform/front/web/page_front.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/front/common/arrow.h"
#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_text.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/host_file.h"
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
// The timer's ticks, counted as the BIOS counts them (pc::bios::TickCount).
constexpr uint64_t kTicksPerDay = 1573040;
constexpr uint64_t kMsPerDay = 86400000;
constexpr uint32_t kQuietSleepMs = 80;
constexpr uint64_t kQuietAfterMs = 250;
// What the program wrote to its folders is kept this often.
constexpr uint64_t kKeepEveryMs = 1000;
// A pointer change waits for the mouse driver to be read before the next one
// is taken, but no longer than this when the program does not read it.
constexpr uint64_t kPointerHoldMs = 250;

// A replaced file reaches the browser's storage before it takes the old
// one's place; a refusal is the program's failed write.
int StoreReplacement(const std::string& target, const std::string& temporary) {
    switch (zine_page_store_file(target.c_str(), temporary.c_str())) {
        case PageStoreKept:
            return 0;
        case PageStoreFull:
            return ENOSPC;
        case PageStoreTooLarge:
            return EFBIG;
        default:
            return EIO;
    }
}

}  // namespace

PageFront::PageFront(bool console) : console_(console), start_(emscripten_get_now()) {
    pc::hostfile::SetReplaceCheck(StoreReplacement);
}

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
    if (Quiet()) {
        Yield(kQuietSleepMs, true);
        return;
    }
    // The PC's clock moves on at its timer's ticks, about 18.2 a second:
    // what a program waiting on it does next comes no sooner than the next
    // tick, and input ends the wait at once.
    uint64_t now = TimeOfDayMs();
    uint64_t tick = now * kTicksPerDay / kMsPerDay;
    uint64_t next = ((tick + 1) * kMsPerDay + kTicksPerDay - 1) / kTicksPerDay;
    Yield(uint32_t(std::clamp<uint64_t>(next - now, kIdleSleepMs, kQuietSleepMs)), true);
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

bool PageFront::HoldForDriver(const PageEvent& e) {
    const pc::mouse::State& m = pc::mouse::state();
    if (!m.installed || !pointerUnread_) return false;
    // After a move only a button waits (moves merge, keys go on); after a
    // button everything does.
    if (!buttonUnread_ && e.kind != PageButton) return false;
    if (m.reads != readsAtChange_ || Millis() - changedAt_ >= kPointerHoldMs) {
        pointerUnread_ = buttonUnread_ = false;
        return false;
    }
    return true;
}

void PageFront::PointerChanged(bool button) {
    pointerUnread_ = true;
    buttonUnread_ = button;
    readsAtChange_ = pc::mouse::state().reads;
    changedAt_ = Millis();
}

void PageFront::TakeEvents() {
    // A tap (or a quick click) brings its move, press and release in one
    // batch; each is handed to the driver and seen by a read of it before the
    // next, so the program sees the pointer arrive, then the button down,
    // then up. Whatever came after waits behind them, in order.
    for (;;) {
        if (!held_ && !zine_page_take_event(&heldEvent_)) break;
        held_ = true;
        PageEvent& e = heldEvent_;
        if (HoldForDriver(e)) break;
        lastInput_ = Millis();
        if (e.kind == PageButton && pc::mouse::state().installed) {
            const pc::mouse::State& m = pc::mouse::state();
            int x = m.x, y = m.y;
            OnPointer(e.x, e.y);
            if (m.x != x || m.y != y) {  // the move first, on its own
                PointerChanged(false);
                continue;
            }
        }
        held_ = false;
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
            case PagePointer: {
                const pc::mouse::State& m = pc::mouse::state();
                int x = m.x, y = m.y;
                OnPointer(e.x, e.y);
                if (m.x != x || m.y != y) PointerChanged(false);
                break;
            }
            case PageButton:
                OnPointer(e.x, e.y);
                OnButton(e.button, e.down != 0);
                PointerChanged(true);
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
    if (arrow) DrawArrow(rgb_.data(), m.x / 2, m.y);
    // Only the box around what differs from the picture the page has (all
    // of it when the page had another screen).
    if (shownKind_ != pc::Screen::Pixels) shownRgb_.clear();
    int top = 0, bottom = s.height, left = 0, right = s.width;
    if (shownRgb_.size() == n && shownWidth_ == s.width) {
        top = s.height, bottom = 0, left = s.width, right = 0;
        const size_t w = size_t(s.width);
        for (int y = 0; y < s.height; ++y) {
            const uint32_t *now = &rgb_[size_t(y) * w], *was = &shownRgb_[size_t(y) * w];
            if (std::memcmp(now, was, w * sizeof(uint32_t)) == 0) continue;
            top = std::min(top, y);
            bottom = y + 1;
            int l = 0, r = s.width;
            while (now[l] == was[l]) ++l;
            while (now[r - 1] == was[r - 1]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
        if (bottom <= top) return;  // drawn again as it was
    }
    shownRgb_ = rgb_;
    shownWidth_ = s.width;
    lastChange_ = Millis();
    int w = right - left, h = bottom - top;
    rgba_.resize(size_t(w) * size_t(h) * 4);
    uint8_t* out = rgba_.data();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint32_t p = rgb_[size_t(y) * size_t(s.width) + size_t(x)];
            *out++ = uint8_t(p >> 16);
            *out++ = uint8_t(p >> 8);
            *out++ = uint8_t(p);
            *out++ = 0xFF;
        }
    zine_page_pixels(s.width, s.height, left, top, w, h, rgba_.data());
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
