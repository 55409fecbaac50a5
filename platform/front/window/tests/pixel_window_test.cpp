// The pixel-screen window: picture fit, pointer, keys, and a real window on
// SDL's off-screen driver fed with host events, gamepads' included.
#include "platform/front/window/pixel_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/front/common/gamepad.h"
#include "platform/front/window/key_map.h"
#include "platform/front/window/picture.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/screen.h"

using namespace front;

// The cases expect the largest whole multiple of 320x240 that fits, centred with halves rounded
// down: 1920x1080 allows 6 steps across but 4 down, so 1280x960 at (320, 60), and 639x479 gives
// one step at (159, 119). Below one step the picture shrinks instead, so 200x300 gets the full
// width and 150 rows.
TEST(PixelWindowRules, PictureKeepsFourToThreeInWholeSteps) {
    struct Case {
        const char* name;
        int w, h;
        Rect want;
    } cases[] = {
        {"default window", 960, 720, {0, 0, 960, 720}},
        {"wide full screen", 1920, 1080, {320, 60, 1280, 960}},
        {"tall window", 700, 1000, {30, 260, 640, 480}},
        {"just under 2x", 639, 479, {159, 119, 320, 240}},
        {"smaller than 1x", 200, 300, {0, 75, 200, 150}},
    };
    for (const Case& c : cases) {
        Rect r = FitPicture(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.name;
        EXPECT_EQ(r.y, c.want.y) << c.name;
        EXPECT_EQ(r.w, c.want.w) << c.name;
        EXPECT_EQ(r.h, c.want.h) << c.name;
    }
}

// The driver's x runs from 0 to 638, two per screen column, while y is the plain row, 0 to 199. At
// 4x, window x 1599 is picture column 1279, and 1279 / 4 = 319, doubled to 638; window y 500 is
// 440 rows down, and 440 * 200 / 960 = 91. Points outside the picture are clamped to its nearest
// edge.
TEST(PixelWindowRules, PointerReachesTheDriversRange) {
    Rect pic = FitPicture(1920, 1080);  // 1280x960 at 320,60
    struct Case {
        const char* name;
        int px, py, x, y;
    } cases[] = {
        {"top left", 320, 60, 0, 0},
        {"bottom right", 320 + 1279, 60 + 959, 638, 199},
        {"middle", 320 + 640, 60 + 480, 320, 100},
        {"left of the picture", 0, 500, 0, 91},
        {"below the picture", 900, 1079, 290, 199},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        PointerToDriver(pic, c.px, c.py, x, y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

// A code holds the scan code in its high byte and the character in its low one; 0 means that this
// event gives no key. Keys that SDL also reports as text must give 0 here, or one press would
// reach the program twice.
TEST(PixelWindowRules, HostKeysBecomeBiosCodes) {
    struct Case {
        const char* name;
        int32_t key;
        uint16_t mod;
        uint16_t code;
    } cases[] = {
        {"Enter", SDLK_RETURN, 0, 0x1C0D},
        {"keypad Enter", SDLK_KP_ENTER, 0, 0x1C0D},
        {"Esc", SDLK_ESCAPE, 0, 0x011B},
        {"Backspace", SDLK_BACKSPACE, 0, 0x0E08},
        {"Tab", SDLK_TAB, 0, 0x0F09},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, 0x0F00},
        {"F1", SDLK_F1, 0, 0x3B00},
        {"F5", SDLK_F5, 0, 0x3F00},
        {"F10", SDLK_F10, 0, 0x4400},
        {"Left", SDLK_LEFT, 0, 0x4B00},
        {"PgDn", SDLK_PAGEDOWN, 0, 0x5100},
        {"Del", SDLK_DELETE, 0, 0x5300},
        {"keypad 4 without Num Lock", SDLK_KP_4, 0, 0x4B00},
        {"keypad 4 with Num Lock comes as text", SDLK_KP_4, KMOD_NUM, 0},
        {"plain letter comes as text", SDLK_a, 0, 0},
        {"shifted letter comes as text", SDLK_a, KMOD_LSHIFT, 0},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, 0x2E03},
        {"Alt+X", SDLK_x, KMOD_LALT, 0x2D00},
        {"a key the PC lacks", SDLK_MENU, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyToBios(c.key, c.mod), c.code) << c.name;
    // Extended keys carry character 0, as the game's key reader expects.
    EXPECT_EQ(KeyToBios(SDLK_F6, 0) & 0xFF, 0);
    // The second argument is the old flag byte. Bits 0x80 and 0x10 carry over from it and the rest
    // follow the host's modifiers: with none held, 0xFF becomes 0x90.
    EXPECT_EQ(ShiftFlagsFor(KMOD_LSHIFT | KMOD_CAPS, 0x80), 0x80 | 0x02 | 0x40);
    EXPECT_EQ(ShiftFlagsFor(0, 0xFF), 0x90);
}

TEST(PixelWindowRules, PictureRepeatsColumnsWholeAndStretchesRowsSmoothly) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {
        {"1x", 320, 240},
        {"3x", 960, 720},
        {"4x", 1280, 960},
        {"smaller than 1x", 200, 150},
    };
    for (const Case& c : cases) {
        Rect picture = FitPicture(c.w, c.h);
        // Each PictureRow names the two screen rows mixed into one window row and the weight, in
        // 256ths, of the lower one; the columns are plain indices and are not mixed.
        std::vector<PictureRow> rows = PictureRows(picture);
        std::vector<int16_t> columns = PictureColumns(picture);
        ASSERT_EQ(int(rows.size()), c.h) << c.name;
        ASSERT_EQ(int(columns.size()), c.w) << c.name;
        const int n = c.w / 320;
        for (int x = 0; x < c.w; ++x) {
            // At 3x, window columns 0 to 2 show screen column 0; at 200 wide, where no whole step
            // fits, column 5 shows 5 * 320 / 200 = 8.
            int want = n >= 1 ? x / n : x * 320 / c.w;
            ASSERT_EQ(columns[size_t(x)], want) << c.name << ": column " << x;
        }
        EXPECT_EQ(rows.front().upper, 0) << c.name;
        // With weight 0 the last window row shows its upper row alone, so the weight decides which
        // field must be 199.
        EXPECT_EQ(rows.back().weight ? rows.back().lower : rows.back().upper, 199) << c.name;
        std::vector<int> seen(200, 0);
        for (size_t y = 0; y < rows.size(); ++y) {
            const PictureRow& r = rows[y];
            SCOPED_TRACE(std::string(c.name) + ": row " + std::to_string(y));
            if (y > 0) {
                ASSERT_GE(r.upper, rows[y - 1].upper);
            }
            // Only neighbouring rows may be mixed. The weight stays below 256, since a full 256
            // would be the lower row alone, which is the same as that row as upper with weight 0.
            ASSERT_TRUE(r.lower == r.upper || r.lower == r.upper + 1);
            ASSERT_TRUE(r.weight < 256 && (r.weight == 0 || r.lower != r.upper));
            seen[size_t(r.upper)]++;
        }
        // 150 window rows cannot hold 200 screen rows, so the check that none is skipped applies
        // from 1x up.
        if (n >= 1) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << c.name << ": a row left out";
        }
    }

    // A plain screen stays plain; a white row on black shows at its place,
    // its edges mixed by weight.
    Rect picture = FitPicture(960, 720);
    std::vector<PictureRow> rows = PictureRows(picture);
    std::vector<int16_t> columns = PictureColumns(picture);
    // The output starts as 1 in every pixel, so one that the span misses fails the count below.
    std::vector<uint32_t> screen(320 * 200, 0x336699), out(960 * 720, 1);
    DrawPictureSpan(screen.data(), rows, columns, 0, 720, 0, 960, out.data(), 960);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0x336699u), 960 * 720);
    std::fill(screen.begin(), screen.end(), 0);
    std::fill(screen.begin() + 100 * 320, screen.begin() + 101 * 320, 0xFFFFFF);
    DrawPictureSpan(screen.data(), rows, columns, 0, 720, 0, 960, out.data(), 960);
    for (int y = 0; y < 720; ++y) {
        const PictureRow& r = rows[size_t(y)];
        uint32_t upper = r.upper == 100 ? 255 : 0, lower = r.lower == 100 ? 255 : 0;
        // The rounding the drawing has to match: a white upper row mixed with black at weight 64
        // gives (255 * 192 + 128) >> 8 = 191, and the factor 0x010101 repeats that value in all
        // three channels.
        uint32_t v = (upper * (256 - r.weight) + lower * r.weight + 128) >> 8;
        ASSERT_EQ(out[size_t(y) * 960 + 500], v * 0x010101u) << "row " << y;
    }
    // A screen row is 720 / 200 = 3.6 window rows tall, so row 100 spans 360 to 363.6 and window
    // row 361 lies wholly inside it.
    EXPECT_EQ(out[361 * 960 + 17], 0xFFFFFFu) << "screen row 100 is picture rows 361 and 362";
}

// A real window on the off-screen video driver: host events in, PC state out.
class PixelWindowLive : public ::testing::Test {
  protected:
    // The driver names are set before the window is made because SDL reads them when it starts its
    // subsystems. A skip here leaves out the test body, but TearDown still runs, with a null
    // window.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        pc::ResetMachine();
        std::string error;
        window = front::MakePixelWindow("window test", error);
        if (!window) GTEST_SKIP() << "no off-screen video driver: " << error;
        pc::SetFrontEnd(window.get());
    }
    // The machine lets go of the front end first, so it is not left holding a pointer to a
    // destroyed window.
    void TearDown() override {
        pc::SetFrontEnd(nullptr);
        window.reset();
    }
    // Takes a copy because SDL_PushEvent wants a non-const pointer. That call returns 1 when the
    // event is queued, 0 when a filter dropped it and a negative number on error; a failure here
    // ends Push, not the test that called it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    std::unique_ptr<pc::FrontEnd> window;
};

TEST_F(PixelWindowLive, KeysTextAndMouseReachThePc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F5;
    Push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "Yé", sizeof e.text.text);  // the accent is not on a PC keyboard
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;  // Alt+Enter is the window's, not the program's
    Push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 480;  // the middle of the 960x720 window
    e.motion.y = 360;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    Push(e);
    window->Poll();
    // An empty queue reads as 0, so the third read shows that neither the accent nor Alt+Enter
    // left a key behind.
    auto next = [] { return pc::bios::KeyWaiting() ? pc::bios::TakeKey() : uint16_t(0); };
    EXPECT_EQ(next(), 0x3F00);
    EXPECT_EQ(next(), pc::keys::CharCode('Y'));
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(pc::mouse::state().x, 320);
    EXPECT_EQ(pc::mouse::state().y, 100);
    EXPECT_EQ(pc::mouse::state().buttons, 2);
}

// The first close request reaches the program as its own Esc key, so it can leave in its usual
// way. The second ends the run with an exception out of Sleep, which must therefore fetch events
// itself.
TEST_F(PixelWindowLive, ClosingPressesEscThenEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    window->Poll();
    ASSERT_TRUE(pc::bios::KeyWaiting());
    EXPECT_EQ(pc::bios::TakeKey(), 0x011B);
    Push(e);
    EXPECT_THROW(window->Sleep(10), pc::ExitRequest) << "events are fetched while a delay runs";
}

TEST_F(PixelWindowLive, IdleWaitsAboutAMillisecondAndTimeRuns) {
    uint64_t t0 = window->Millis();
    for (int i = 0; i < 20; ++i) window->Idle();
    uint64_t spent = window->Millis() - t0;
    EXPECT_GE(spent, 10u) << "Idle must wait, not spin";
    EXPECT_LT(spent, 1000u);
    window->Sleep(30);
    EXPECT_GE(window->Millis() - t0 - spent, 30u);
    window->Tone(150);  // the dummy audio device takes it quietly
    window->Tone(0);
}

// The speaker end to end: SDL's disk audio driver writes what the window
// plays into a file, and the file must hold the tone that was asked for.
TEST(PixelWindowSound, SpeakerPlaysTheAskedPitch) {
    const std::string raw = ::testing::TempDir() + "/speaker.raw";
    // A file left by an earlier run would otherwise be measured if the driver wrote nothing this
    // time.
    std::remove(raw.c_str());
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // The disk driver waits this many milliseconds per buffer instead of playing in real time, so
    // the amount of audio written during the 600 ms sleep can differ from 600 ms. The pitch is
    // therefore worked out from the sample count, not from the clock.
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    pc::ResetMachine();
    std::string error;
    auto window = front::MakePixelWindow("window test", error);
    if (!window) GTEST_SKIP() << "no off-screen video driver: " << error;
    window->Tone(150);
    window->Sleep(600);
    window->Tone(0);
    // The window goes before the file is read, so that nothing is still writing to it.
    window.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    FILE* f = std::fopen(raw.c_str(), "rb");
    if (!f) GTEST_SKIP() << "the disk audio driver wrote nothing";
    std::vector<int16_t> samples;
    int16_t s;
    while (std::fread(&s, sizeof s, 1, f) == 1) samples.push_back(s);
    std::fclose(f);
    // The tone: from the first sound to the last, 150 rising edges a second.
    size_t first = 0, last = samples.size();
    while (first < samples.size() && samples[first] == 0) ++first;
    while (last > first && samples[last - 1] == 0) --last;
    // A silent file leaves first equal to last, so this also stops the test before a division by
    // zero seconds.
    ASSERT_GT(last - first, 48000u / 4) << "a quarter of a second of tone at least";
    int rises = 0;
    // Only a negative sample directly followed by a positive one counts, which happens once per
    // period of the wave. Over exactly one second, 147 to 153 of them pass.
    for (size_t i = first + 1; i < last; ++i) rises += samples[i - 1] < 0 && samples[i] > 0;
    double seconds = double(last - first) / 48000.0;
    EXPECT_NEAR(rises / seconds, 150.0, 3.0);
}

// Seven host events must give four keys. A plain letter counts through its text event and not its
// key press; Alt+X counts through the key press, and the text that follows it is dropped. That
// dropping must be tied to Alt: if Ctrl+C caused it too, the text of the next letter would be
// lost.
TEST_F(PixelWindowLive, AltLetterIsOneKeyNotTwo) {
    auto key = [](int32_t sym, uint16_t mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    };
    auto text = [](const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        return e;
    };
    Push(key(SDLK_x, KMOD_LALT));
    Push(text("x"));  // what X11 sends after Alt+X
    Push(key(SDLK_a, 0));
    Push(text("a"));
    Push(key(SDLK_c, KMOD_LCTRL));  // no text follows Ctrl+C ...
    Push(key(SDLK_b, 0));           // ... so the next letter's text still counts
    Push(text("b"));
    window->Poll();
    auto next = [] { return pc::bios::KeyWaiting() ? pc::bios::TakeKey() : uint16_t(0); };
    EXPECT_EQ(next(), 0x2D00);
    EXPECT_EQ(next(), pc::keys::CharCode('a'));
    EXPECT_EQ(next(), 0x2E03);
    EXPECT_EQ(next(), pc::keys::CharCode('b'));
    EXPECT_EQ(next(), 0);
}

// Every press reaches the program, however short: a click whose press and
// release arrive in one batch of host events (a tap on a touchpad, a quick
// click) stays down until the program has read the driver once.
TEST_F(PixelWindowLive, ShortClicksAreSeenByTheDriver) {
    auto button = [](bool down, uint8_t which) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    };
    // Each step pushes its events, lets the window fetch them, then reads
    // the driver (INT 33h function 3) as the game does.
    struct Step {
        std::vector<SDL_Event> events;
        uint16_t seen;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const SDL_Event leftDown = button(true, SDL_BUTTON_LEFT),
                    leftUp = button(false, SDL_BUTTON_LEFT);
    const SDL_Event rightDown = button(true, SDL_BUTTON_RIGHT),
                    rightUp = button(false, SDL_BUTTON_RIGHT);
    const Case cases[] = {
        {"press and release in one batch", {{{leftDown, leftUp}, 1}, {{}, 0}, {{}, 0}}},
        {"a held press", {{{leftDown}, 1}, {{}, 1}, {{leftUp}, 0}}},
        {"both buttons tapped together", {{{leftDown, rightDown, leftUp, rightUp}, 3}, {{}, 0}}},
        {"a tap while the other is held",
         {{{rightDown}, 2}, {{leftDown, leftUp}, 3}, {{}, 2}, {{rightUp}, 0}}},
        {"two taps in one batch count once", {{{leftDown, leftUp, leftDown, leftUp}, 1}, {{}, 0}}},
    };
    for (const Case& c : cases) {
        pc::mouse::InstallDriver();
        int n = 0;
        for (const Step& s : c.steps) {
            for (const SDL_Event& e : s.events) Push(e);
            window->Sleep(0);  // one fetch of everything queued
            // One read per step matters: a tap stays down until it has been read, so this read is
            // what lets the release through and the next step sees the button up. With right held,
            // a left tap reads 3 and then 2.
            pc::Regs r;
            r.ax = 0x0003;
            pc::Intr(0x33, r);
            EXPECT_EQ(r.bx, s.seen) << c.name << ", read " << ++n;
        }
    }
}

// The picture in the window's pixels after changes is the one a whole redraw
// makes, blended rows at the edges of what changed included.
TEST_F(PixelWindowLive, ChangesDrawnInPlaceMatchAWholePicture) {
    // Static, so the render callback can use it without a capture and it outlives this test.
    static std::vector<uint32_t> screen;
    screen.assign(320 * 200, 0x204080);
    pc::Screen& s = pc::screen();
    s.kind = pc::Screen::Pixels;
    s.width = 320;
    s.height = 200;
    s.render = [](std::vector<uint32_t>& rgb) { rgb = screen; };
    pc::ScreenChanged();
    window->Present();
    SDL_Window* sdlWindow = nullptr;
    // The front end does not hand out its SDL window here, so the window is looked up by id; SDL
    // counts ids from 1.
    for (Uint32 id = 1; id < 1000 && !sdlWindow; ++id) sdlWindow = SDL_GetWindowFromID(id);
    ASSERT_NE(sdlWindow, nullptr);
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888)
        GTEST_SKIP() << "the window's pixels are not drawn here";
    for (int y = 57; y < 63; ++y)  // rows 59 and 60 meet in a blended row
        for (int x = 10; x < 30; ++x) screen[size_t(y) * 320 + size_t(x)] = 0xF0E0D0;
    screen[199 * 320 + 319] = 0xFFFFFF;
    pc::ScreenChanged();
    window->Present();

    Rect picture = FitPicture(surface->w, surface->h);
    // The reference starts black, which is what any bars around the picture must be, and the
    // picture is drawn into it in one span from its top left corner.
    std::vector<uint32_t> whole(size_t(surface->w) * size_t(surface->h), 0);
    DrawPictureSpan(screen.data(), PictureRows(picture), PictureColumns(picture), 0, picture.h, 0,
                    picture.w, &whole[size_t(picture.y) * size_t(surface->w) + size_t(picture.x)],
                    surface->w);
    int differ = 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are pitch bytes apart, which may be more than the width times four, and the top
        // byte of each word carries no colour, hence the mask in the comparison.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            differ += (row[x] & 0xFFFFFFu) != whole[size_t(y) * size_t(surface->w) + size_t(x)];
    }
    EXPECT_EQ(differ, 0);
    s = pc::Screen{};
}

// A gamepad through the window's own event path: SDL's controller events
// in, the keyboard's BIOS keys out, a held d-pad repeating as a held key.
TEST_F(PixelWindowLive, GamepadPlaysWithTheKeyboardsKeys) {
    auto button = [](uint8_t which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = which;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    };
    auto axis = [](uint8_t which, int16_t value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = value;
        return e;
    };
    auto keys = [] {
        std::vector<uint16_t> out;
        while (pc::bios::KeyWaiting()) out.push_back(pc::bios::TakeKey());
        return out;
    };
    using namespace pc::keys;
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<uint16_t> want;
    };
    const Case cases[] = {
        {"A turns clockwise, B the other way, X drops",
         {button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_A, false),
          button(SDL_CONTROLLER_BUTTON_B, true), button(SDL_CONTROLLER_BUTTON_B, false),
          button(SDL_CONTROLLER_BUTTON_X, true), button(SDL_CONTROLLER_BUTTON_X, false)},
         {kUp, kHome, kSpace}},
        {"Start pauses, Back quits",
         {button(SDL_CONTROLLER_BUTTON_START, true), button(SDL_CONTROLLER_BUTTON_START, false),
          button(SDL_CONTROLLER_BUTTON_BACK, true), button(SDL_CONTROLLER_BUTTON_BACK, false)},
         {kTab, kEsc}},
        {"the d-pad moves and drops a row",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
          button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
          button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
          button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)},
         {kLeft, kDown}},
        {"the left stick moves; the right one does nothing",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 32000), axis(SDL_CONTROLLER_AXIS_LEFTX, 0),
          axis(SDL_CONTROLLER_AXIS_RIGHTX, -32000), axis(SDL_CONTROLLER_AXIS_RIGHTX, 0)},
         {kRight}},
    };
    for (const Case& c : cases) {
        for (const SDL_Event& e : c.events) Push(e);
        // Press and release arrive in one fetch, and each press must still give exactly one key
        // while a release gives none.
        window->Sleep(0);
        EXPECT_EQ(keys(), c.want) << c.name;
    }

    // Held: one key at once, repeats after the keyboard's delay, none once
    // the pad is unplugged.
    Push(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    window->Sleep(0);
    EXPECT_EQ(keys(), std::vector<uint16_t>{kRight});
    // If the first repeat falls due as the delay ends, three more intervals make four in all; two
    // are enough to pass when the timer is coarse.
    window->Sleep(uint32_t(front::pad::kRepeatDelayMs + 3 * front::pad::kRepeatEveryMs));
    size_t repeats = keys().size();
    EXPECT_GE(repeats, 2u);
    EXPECT_LE(repeats, 4u);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 0;
    Push(removed);
    window->Sleep(0);
    // Keys that fell due before the removal was handled are thrown away; only what comes later
    // counts.
    keys();
    window->Sleep(uint32_t(3 * front::pad::kRepeatEveryMs));
    EXPECT_TRUE(keys().empty()) << "an unplugged pad holds nothing";
}
