// The pattern engine: periods, radius ranges, the curve points, the colour
// machines, pauses and overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <vector>

#include "platform/win/window.h"
#include "saver/tests/saver_fixture.h"
#include "saver/whirl.h"

namespace {

using namespace saver;

// Puts the engine in a known state without a window. The reset comes first so that the assignments
// after it stand. The smaller of cx and cy is the H of the radius limits below: 320, 240 stands
// for a 640x480 screen with H 240. The random generator is left alone, so a test calls srand
// between this and NewPattern.
void FreshEngine(int16_t module, int cx, int cy) {
    ResetSaver();
    Settings.ModuleIndex = module;
    Pattern.centreX = int16_t(cx);
    Pattern.centreY = int16_t(cy);
    Pattern.colorful = true;
    FillTables();
}

TEST(Engine, PeriodClosesTheCurve) {
    // R 100, r 40: the largest common divisor is 20, so 720 steps, 8 ticks at Speed 5.
    bool seen = false;
    // R and r come from rand, so seeds are tried until one gives the wanted pair; the period
    // formula is checked for each seed passed on the way. For 100 and 40, t = 720 is two turns of
    // t and 100 * 720 / 40 = 1800 degrees, five whole turns, so both angles are back at their
    // start together.
    for (unsigned seed = 1; seed < 20000 && !seen; ++seed) {
        FreshEngine(ModuleInside, 320, 240);
        std::srand(seed);
        NewPattern(nullptr);
        ASSERT_EQ(Pattern.period, 360 * Pattern.r / std::gcd(Pattern.R, Pattern.r))
            << "seed " << seed;
        if (Pattern.R == 100 && Pattern.r == 40) {
            seen = true;
            EXPECT_EQ(Pattern.period, 720);
            Settings.Speed = 5;
            int ticks = 0;
            // Stops as soon as t reaches the period, so the tick that would begin the pause is not
            // counted.
            while (Pattern.t < Pattern.period) {
                TimerTick(nullptr);
                ++ticks;
            }
            EXPECT_EQ(ticks, 8);
            EXPECT_EQ(Pattern.t, 720);
        }
    }
    // Without this the test would pass even if no seed ever gave 100 and 40.
    EXPECT_TRUE(seen);
}

TEST(Engine, RadiusRangesOnA640x480Screen) {
    struct Case {
        const char* name;
        int16_t module;
        int minR, maxR;
    };
    // The largest R is the last multiple of 5 that leaves r room above its minimum of 40. Outside,
    // R 155 leaves (240 - 155) / 2 = 42, while 160 would leave exactly 40. For Either and Both,
    // 195 leaves 45 and 200 would leave 40. Inside, R stops 5 short of H.
    const Case cases[] = {
        {"Inside", ModuleInside, 80, 235},
        {"Outside", ModuleOutside, 80, 155},
        {"Either", ModuleEither, 80, 195},
        {"Both", ModuleBoth, 80, 195},
    };
    const int H = 240;
    for (const Case& c : cases) {
        std::set<int> Rs, repeats;
        for (unsigned seed = 1; seed <= 3000; ++seed) {
            FreshEngine(c.module, 320, 240);
            std::srand(seed);
            NewPattern(nullptr);
            const PatternState& p = Pattern;
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            ASSERT_EQ(p.R % 5, 0);
            ASSERT_EQ(p.r % 5, 0);
            ASSERT_GE(p.R, c.minR);
            ASSERT_LE(p.R, c.maxR);
            // An exclusive limit for r. Inside with R 80 it is 75, and as r is a multiple of 5 it
            // can reach only 70, which is the R - 10 checked below.
            int maxr = c.module == ModuleInside    ? p.R - 5
                       : c.module == ModuleOutside ? (H - p.R) / 2
                                                   : std::min(H - p.R, int(p.R));
            ASSERT_GE(p.r, 40);
            ASSERT_LE(p.r, std::max(40, maxr - 1));
            if (c.module == ModuleInside) {
                ASSERT_LE(p.r, p.R - 10);
            }
            ASSERT_GE(p.d, 20);
            ASSERT_LT(p.d, p.r);
            ASSERT_EQ(p.maximumPenDistance, p.r);
            // A group repeats its circles 0..3 more times; only a group
            // without repeats is drawn in the rainbow.
            ASSERT_EQ(p.rainbow, p.repeatsLeft == 0);
            Rs.insert(p.R);
            repeats.insert(p.repeatsLeft);
        }
        // The loop proves only that no value leaves its range; the sets prove that both ends of R
        // and all four repeat counts really occur.
        EXPECT_EQ(*Rs.begin(), c.minR) << c.name;
        EXPECT_EQ(*Rs.rbegin(), c.maxR) << c.name;
        EXPECT_EQ(repeats, (std::set<int>{0, 1, 2, 3})) << c.name;
    }
}

TEST(Engine, SmallWindowsFallBackToTheMinimums) {
    struct Case {
        const char* name;
        int16_t module;
        int cx, cy;
    };
    // In each row the smallest R, 80, leaves r no room above 40: (160 - 80) / 2 = 40, 120 - 80 =
    // 40 and 100 - 80 = 20. In the second row the width is the narrow side, so H has to come from
    // cx.
    const Case cases[] = {
        {"Outside, H 160", ModuleOutside, 200, 160},
        {"Both, H 120", ModuleBoth, 120, 300},
        {"Either, H 100", ModuleEither, 100, 100},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            FreshEngine(c.module, c.cx, c.cy);
            std::srand(seed);
            NewPattern(nullptr);
            ASSERT_EQ(Pattern.R, 80) << c.name;
            ASSERT_EQ(Pattern.r, 40) << c.name;
        }
    }
}

// The table as defined: sines of whole degrees with pi taken as 3.14159,
// the second half mirrored.
double TableSine(int deg) {
    // The remainder of a negative number is negative in C++, so 360 is added before the second
    // remainder: -90 becomes 270, which is then minus the sine of 90.
    deg = ((deg % 360) + 360) % 360;
    // The short pi matters because points are truncated to whole pixels. It makes the sine of 90
    // degrees a hair less than 1, so a sum that should be 90 comes out as 89.
    double f = 2.0 * 3.14159 / 360.0;
    return deg < 180 ? std::sin(deg * f) : -std::sin((deg - 180) * f);
}
double TableCosine(int deg) {
    return TableSine(deg + 90);
}

TEST(Engine, CurvePointsFollowTheRouletteFormulas) {
    FreshEngine(ModuleBoth, 320, 240);
    Pattern.R = 100;
    Pattern.r = 40;
    Pattern.d = 30;
    const int R = 100, r = 40, d = 30;
    // The values cross a full turn (359, 360, 361) and run past the period of 720, so angles
    // beyond 360 are covered. At t 45, R * t / r is 112.5, truncated to 112, which makes the pen
    // angle 67 inside and 157 outside.
    for (int t : {0, 1, 7, 45, 90, 137, 200, 359, 360, 361, 500, 719, 760}) {
        // Inside: x = (R - r) cos t + d cos((R - r) t / r), y = (R - r) sin t - d sin((R - r) t /
        // r); the pen angle is R t / r truncated, less t.
        int pen = R * t / r - t;
        double ix = (R - r) * TableCosine(t) + d * TableCosine(pen);
        double iy = (R - r) * TableSine(t) - d * TableSine(pen);
        int x, y;
        CurvePoint(true, t, x, y);
        EXPECT_EQ(x, 320 + int(std::trunc(ix))) << "inside t " << t;
        // Screen y grows downwards, so the height is subtracted. At t 0 the inside curve is 60 +
        // 30 to the right of the centre, but the table's cosine is just under 1, so x is 409 and
        // not 410; y is 240.
        EXPECT_EQ(y, 240 - int(std::trunc(iy))) << "inside t " << t;
        EXPECT_LE(std::hypot(x - 320, y - 240), R + 1.5) << "inside stays within R, t " << t;
        // Outside: x = (R + r) cos t + d cos((R + r) t / r), y = (R + r) sin t + d sin((R + r) t /
        // r).
        int open = R * t / r + t;
        double ox = (R + r) * TableCosine(t) + d * TableCosine(open);
        double oy = (R + r) * TableSine(t) + d * TableSine(open);
        CurvePoint(false, t, x, y);
        EXPECT_EQ(x, 320 + int(std::trunc(ox))) << "outside t " << t;
        EXPECT_EQ(y, 240 - int(std::trunc(oy))) << "outside t " << t;
    }
    // Compared exactly, without a tolerance, so the factors here and their order matter: another
    // order could differ in the last bit.
    EXPECT_EQ(SineTable[90], std::sin(90 * 2.0 * 3.14159 * 0.002777777777777778));
    EXPECT_EQ(SineTable[270], -SineTable[90]);
    EXPECT_EQ(CosineTable[0], SineTable[90]);
}

// Packs a colour into the bits 1 red, 2 green, 4 blue. Any channel that is not zero counts as
// full, so this suits solid colours and not the steps of a fade.
int ColorNumber(COLORREF c) {
    return (GetRValue(c) ? 1 : 0) | (GetGValue(c) ? 2 : 0) | (GetBValue(c) ? 4 : 0);
}

TEST(Engine, SolidColorsFollowTheSequenceAndNeverBlack) {
    FreshEngine(ModuleInside, 320, 240);
    Pattern.rainbow = false;
    // white, green, cyan, yellow, blue, magenta, white, red (bits: 1 red, 2 green, 4 blue)
    const int want[] = {7, 2, 6, 3, 4, 5, 7, 1};
    for (int i = 0; i < 8; ++i) {
        ColorStep();
        EXPECT_EQ(ColorNumber(CurrentColor), want[i]) << "step " << i;
    }
    // Goes well past the eight listed colours, so black must be passed over each time the sequence
    // comes round. The channels are checked as well, because ColorNumber would take a half-bright
    // channel for a full one.
    for (int i = 0; i < 300; ++i) {
        ColorStep();
        ASSERT_NE(ColorNumber(CurrentColor), 0) << "step " << i;
        for (int v : {GetRValue(CurrentColor), GetGValue(CurrentColor), GetBValue(CurrentColor)})
            ASSERT_TRUE(v == 0 || v == 255);
    }
}

TEST(Engine, RainbowFadesInStepsOf17Over64Points) {
    FreshEngine(ModuleInside, 320, 240);
    Pattern.rainbow = true;
    std::vector<COLORREF> seen;
    // Twelve blocks of 64 points, each block a fade from one colour of the sequence to the next.
    // The first goes from white to white and the second ends in black at point 127.
    for (int i = 0; i < 64 * 12; ++i) {
        ColorStep();
        seen.push_back(CurrentColor);
    }
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(seen[size_t(i)], RGB(255, 255, 255)) << "white to white, point " << i;
    EXPECT_EQ(seen[64 * 2 - 1],
              RGB(0, 0, 0));  // then white fades to black (colour 0 of the sequence)
    bool sawBlack = false;
    for (int block = 1; block < 12; ++block) {
        int changes = 0;
        // The first comparison is with the last point of the block before, so a jump between
        // blocks would be caught too.
        for (int i = block * 64; i < block * 64 + 64; ++i) {
            COLORREF a = seen[size_t(i - 1)], b = seen[size_t(i)];
            if (a == b) continue;
            ++changes;
            for (int k = 0; k < 3; ++k) {
                // A COLORREF holds red in its lowest byte, then green, then blue.
                int va = int((a >> (8 * k)) & 0xFF), vb = int((b >> (8 * k)) & 0xFF);
                ASSERT_TRUE(va == vb || std::abs(va - vb) == 17) << "point " << i;
            }
        }
        COLORREF end = seen[size_t(block * 64 + 63)];
        sawBlack |= end == 0;
        // A block whose two colours are the same has no change at all. Otherwise a channel goes
        // from 0 to 255 or back in steps of 17, and 255 / 17 = 15 changes.
        if (changes) {
            EXPECT_EQ(changes, 15) << "block " << block;
        }
    }
    EXPECT_TRUE(sawBlack);
}

TEST(Engine, FewerThan16ColorsDrawWhite) {
    FreshEngine(ModuleInside, 320, 240);
    Pattern.colorful = false;
    for (bool rainbow : {false, true}) {
        Pattern.rainbow = rainbow;
        for (int i = 0; i < 200; ++i) {
            ColorStep();
            ASSERT_EQ(CurrentColor, RGB(255, 255, 255));
        }
    }
    EXPECT_EQ(SolidColors.index, 7);  // the machines did not move
    EXPECT_EQ(RainbowColors.counter, 0);
}

TEST(Engine, NoPauseStillTakesOneTickToStartAndOneToEnd) {
    struct Case {
        int16_t pauseTime;
        uint32_t waitMs;
    };
    // The lengths follow (PauseTime - 1) * 200 ms: 1 gives 0, 2 gives 200 and 6 gives 1000.
    for (Case c : {Case{1, 0}, Case{2, 200}, Case{6, 1000}}) {
        FreshEngine(ModuleInside, 320, 240);
        pc::ResetMachine();
        savertest::ProbeFront clock;
        std::string error;
        ASSERT_TRUE(clock.LoadText("", error));
        pc::SetFrontEnd(&clock);
        Settings.PauseTime = c.pauseTime;
        // A curve counts as finished when t has reached the period. With no repeats left, the next
        // tick starts a pause instead of an overlay.
        Pattern.period = 100;
        Pattern.t = 100;
        Pattern.repeatsLeft = 0;
        TimerTick(nullptr);
        EXPECT_TRUE(Pattern.pausing);
        EXPECT_EQ(Pattern.pauseStart, GetTickCount());
        // The checks are exact to the millisecond, so they count on the clock moving only by these
        // Sleep calls. The pause ends when more than its length has passed: at 200 ms it still
        // holds, at 201 it is over. Even a length of 0 needs 1 ms.
        clock.Sleep(c.waitMs);
        TimerTick(nullptr);
        EXPECT_TRUE(Pattern.pausing) << "not yet: the pause ends only beyond its length";
        clock.Sleep(1);
        TimerTick(nullptr);
        EXPECT_FALSE(Pattern.pausing) << "pause " << c.pauseTime;
        EXPECT_EQ(Pattern.t, 0);
        // The clock lives only for this round of the loop, so the front end must be let go before
        // it is destroyed.
        pc::SetFrontEnd(nullptr);
    }
}

TEST(Engine, BatchesFollowElapsedTimeNotTimerMessages) {
    // Timer messages every `gaps` ms (in turn) from tick count 1000 until
    // one comes at 1000 + span or later: one batch per 55 ms passed, at
    // most a second's worth for one message.
    struct Case {
        const char* name;
        std::vector<uint32_t> gaps;
        uint32_t span;
        int batches;
    };
    const Case cases[] = {
        {"55 ms timer", {55}, 1100, 20},
        {"10 ms timer", {10}, 1100, 20},
        {"15.6 ms timer", {16, 15, 16, 15, 16}, 1100, 20},
        {"110 ms timer", {110}, 1100, 20},
        {"a 5 s stall", {5000}, 5000, kMostBatchesAtOnce},
    };
    for (const Case& c : cases) {
        ResetSaver();
        Pattern.nextBatch = 1000 + kBatchMs;
        int batches = 0;
        // The last message may come after the span. With gaps of 15 and 16 ms it comes at 2108,
        // still before the 21st batch at 2155, so the count stays 20.
        for (uint32_t now = 1000, k = 0; now < 1000 + c.span; ++k) {
            now += c.gaps[k % c.gaps.size()];
            batches += BatchesDue(now);
        }
        EXPECT_EQ(batches, c.batches) << c.name;
    }
    // After the stall the pace starts again from the last message.
    ResetSaver();
    // At 6000 there would be 90 batches due since 1055. The cap takes its share and the rest is
    // dropped, so the next one is due at 6055.
    Pattern.nextBatch = 1055;
    BatchesDue(6000);
    EXPECT_EQ(BatchesDue(6054), 0);
    EXPECT_EQ(BatchesDue(6055), 1);
    // Round the tick count's wrap, too.
    ResetSaver();
    // The second call comes 0x40 = 64 ms after the due time: one batch at that time and one 55 ms
    // later. Comparing the two counts directly would take 0x30 for earlier and find nothing due.
    Pattern.nextBatch = 0xFFFFFFF0u;
    EXPECT_EQ(BatchesDue(0xFFFFFFEFu), 0);
    EXPECT_EQ(BatchesDue(0x00000030u), 2);
}

// Period and t are both 0 here, which would otherwise look like a finished curve, so a tick that
// went by them alone would start a pause.
TEST(Engine, BlankDoesNothing) {
    FreshEngine(ModuleBlank, 320, 240);
    NewPattern(nullptr);
    for (int i = 0; i < 50; ++i) TimerTick(nullptr);
    EXPECT_EQ(Pattern.period, 0);
    EXPECT_EQ(Pattern.t, 0);
    EXPECT_FALSE(Pattern.pausing);
    EXPECT_EQ(SolidColors.index, 7);
}

// Leaves everything to the default handling, so what changes in the overlay test comes from the
// TimerTick calls and not from a saver window procedure.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

TEST(Engine, OverlaysKeepTheCirclesAndTakeTheNextColour) {
    pc::ResetMachine();
    win::ResetWindows();
    savertest::ProbeFront clock;
    std::string error;
    ASSERT_TRUE(clock.LoadText("", error));
    pc::SetFrontEnd(&clock);
    win::StartDesktop(640, 480);
    WNDCLASS wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "EngineTest";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "EngineTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    FreshEngine(ModuleInside, 320, 240);
    Pattern.rainbow = false;
    Pattern.R = 150;
    Pattern.r = 60;
    Pattern.maximumPenDistance = 60;
    // Not the period that R 150 and r 60 would give, which is 360 * 60 / 30 = 720. Finding 360
    // again after the tick shows that an overlay keeps the period instead of working it out anew.
    Pattern.period = 360;
    Pattern.repeatsLeft = 2;
    Pattern.t = 360;
    ColorStep();  // the group's first colour, white
    COLORREF before = CurrentColor;
    std::srand(7);
    TimerTick(hwnd);  // straight into the overlay, no pause
    EXPECT_FALSE(win::Find(hwnd)->needErase) << "an overlay draws over what is there";
    EXPECT_EQ(Pattern.repeatsLeft, 1);
    EXPECT_EQ(Pattern.t, 0);
    EXPECT_EQ(Pattern.R, 150);
    EXPECT_EQ(Pattern.r, 60);
    EXPECT_EQ(Pattern.period, 360);
    // Only the pen distance is drawn again, from 20 up to but not including maximumPenDistance.
    EXPECT_GE(Pattern.d, 20);
    EXPECT_LT(Pattern.d, 60);
    EXPECT_FALSE(Pattern.pausing);
    EXPECT_NE(CurrentColor, before);
    EXPECT_EQ(ColorNumber(CurrentColor), 2);  // green follows white
    // the last overlay done, a pause, then a new group clears the screen
    Pattern.repeatsLeft = 0;
    Pattern.t = Pattern.period;
    TimerTick(hwnd);
    EXPECT_TRUE(Pattern.pausing);
    // PauseTime is left as the reset set it, and 1000 ms has to be more than that pause. At
    // PauseTime 6 it would fall 1 ms short.
    clock.Sleep(1000);
    TimerTick(hwnd);
    EXPECT_TRUE(win::Find(hwnd)->needErase);
    DestroyWindow(hwnd);
    pc::SetFrontEnd(nullptr);
}

}  // namespace
