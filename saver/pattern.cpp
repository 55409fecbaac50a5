// The roulette pattern engine: random circles and pen distances, curves drawn
// point by point on every timer tick, overlays on the same circles, pauses
// between groups, and the two colour machines.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "saver/whirl.h"

namespace saver {

// Curve steps drawn per batch, indexed by Settings.Speed. ReadSettings keeps the index in 1 to
// kSpeeds; entry 0 would draw nothing and leave the curve unfinished for good. Each entry from 15
// to 90 divides 360, and so divides the period.
const int16_t SpeedTable[kSpeeds + 1] = {0, 15, 30, 45, 60, 90};
const int16_t PauseTable[kPauses + 1] = {0, 0, 200, 400, 600, 800, 1000};
const uint8_t ColorSequence[kSequenceLength] = {
    1, 2, 3, 4, 5, 6, 7, 0, 2, 4, 6, 0, 3, 5, 7, 1, 3, 6, 1, 4, 7, 2, 5, 0, 4, 0, 5, 1,
    5, 2, 6, 2, 7, 3, 7, 4, 1, 6, 3, 0, 6, 4, 2, 0, 7, 5, 3, 1, 7, 6, 5, 4, 3, 2, 1, 0};
double SineTable[360] = {};
double CosineTable[360] = {};
PatternState Pattern = {};
ColorMachine SolidColors = {};
ColorMachine RainbowColors = {};
COLORREF CurrentColor = RGB(255, 255, 255);

namespace {

// Colour numbers to their components.
constexpr uint8_t kRed = 1, kGreen = 2, kBlue = 4;
constexpr uint8_t kComponents[8] = {
    0, kRed, kGreen, kBlue, kGreen | kBlue, kRed | kBlue, kRed | kGreen, kRed | kGreen | kBlue};

int32_t Mod360(int32_t v) {
    return ((v % 360) + 360) % 360;
}

void Fade(uint8_t& value, uint8_t component, const ColorMachine& m, int step) {
    bool inNext = kComponents[m.next] & component, inPrevious = kComponents[m.previous] & component;
    if (inNext && !inPrevious) value = uint8_t(value + step);
    if (inPrevious && !inNext) value = uint8_t(value - step);
}

}  // namespace

// Gives 0 to n - 1, and 0 for a range that is empty or negative, as H - 160 is in a small window.
int Random(int n) {
    return n > 0 ? std::abs(std::rand()) % n : 0;
}

// With both radii multiples of 5, their common divisor is at least 5, which holds the period to 72
// steps per unit of r at most: r = 40 gives no more than 2880.
int16_t Floor5(int v) {
    return int16_t(5 * (v / 5));
}

void FillTables() {
    const double factor = 2.0 * 3.14159 * 0.002777777777777778;
    for (int i = 0; i < 180; ++i) {
        SineTable[i] = std::sin(i * factor);
        SineTable[i + 180] = -SineTable[i];
    }
    for (int i = 0; i < 360; ++i) CosineTable[i] = SineTable[(i + 90) % 360];
}

void ColorStep() {
    PatternState& p = Pattern;
    if (!p.colorful) {
        CurrentColor = RGB(255, 255, 255);
        return;
    }
    bool solid = !p.rainbow;
    ColorMachine& m = solid ? SolidColors : RainbowColors;
    const int step = solid ? 255 : 17;
    const int length = solid ? 1 : 64;
    // In the rainbow the counter runs from 0 to 63 and fades at 4, 8 and so on to 60: 15 fades of
    // 17 make exactly 255. A fade at 0 as well would overflow the byte.
    if (m.counter != 0 && m.counter % 4 == 0) {
        Fade(m.red, kRed, m, step);
        Fade(m.green, kGreen, m, step);
        Fade(m.blue, kBlue, m, step);
    }
    CurrentColor = RGB(m.red, m.green, m.blue);
    m.counter = m.counter >= length - 1 ? int16_t(0) : int16_t(m.counter + 1);
    if (m.counter == 0) {
        m.previous = m.next;
        m.next = ColorSequence[m.index];
        if (solid && m.next == 0) {
            m.index = int16_t((m.index + 1) % kSequenceLength);
            m.next = ColorSequence[m.index];
        }
        m.index = int16_t((m.index + 1) % kSequenceLength);
    }
    // Leaves the solid machine ready to fade by the full 255 on its next call, so each call after
    // the first ends on a whole colour.
    if (solid) m.counter = 4;
}

// Either overlays the next curve on the present circles with a new pen distance, or picks new
// circles and clears the window. Random(4) sets the group's size: 0 repeats gives one rainbow
// curve, 1 to 3 gives two to four solid ones.
void NewPattern(HWND hwnd) {
    PatternState& p = Pattern;
    const int16_t module = Settings.ModuleIndex;
    if (module == ModuleBlank) return;
    p.kind = module == ModuleEither ? int16_t(ModuleInside + Random(2)) : module;
    if (p.repeatsLeft > 0) {
        p.repeatsLeft--;
        p.d = int16_t(p.minimumPenDistance + Random(p.maximumPenDistance - p.minimumPenDistance));
        p.t = 0;
        if (!p.rainbow) ColorStep();
        return;
    }
    p.repeatsLeft = int16_t(Random(4));
    p.rainbow = p.repeatsLeft == 0;
    const int H = p.centreX < p.centreY ? p.centreX : p.centreY;
    int maximumRollingRadius;
    if (module == ModuleInside) {
        p.R = Floor5(p.minimumFixedRadius + Random(H - 80));
        maximumRollingRadius = p.R - 5;
    } else if (module == ModuleOutside) {
        // The outer curve reaches up to R + 2r from the centre, hence half the remaining room for
        // r: H = 300 and R = 100 allow up to 100.
        p.R = Floor5(p.minimumFixedRadius + Random(H - 160));
        maximumRollingRadius = (H - p.R) / 2;
    } else {
        p.R = Floor5(p.minimumFixedRadius + Random(H - 120));
        maximumRollingRadius = H - p.R < p.R ? H - p.R : p.R;
    }
    p.r = Floor5(p.minimumRollingRadius + Random(maximumRollingRadius - p.minimumRollingRadius));
    p.maximumPenDistance = p.r;
    p.d = int16_t(p.minimumPenDistance + Random(p.r - p.minimumPenDistance));
    int32_t g = 1;
    for (int32_t k = p.R < p.r ? p.R : p.r; k >= 2; --k) {
        if (p.R % k == 0 && p.r % k == 0) {
            g = k;
            break;
        }
    }
    // The curve closes after r / g turns: R = 100 and r = 40 have g = 20, so t runs to 720, while
    // the rolling angle R * t / r makes five whole turns.
    p.period = 360 * int32_t(p.r) / g;
    p.t = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!p.rainbow) ColorStep();
}

void CurvePoint(bool inside, int32_t t, int& x, int& y) {
    const PatternState& p = Pattern;
    const int32_t s = t % 360;
    const int32_t m = int32_t(p.R) * t / p.r;
    // At t = 90 with R = 100 and r = 40, m is 225: inside, the pen angle is 90 - 225, brought
    // round to 225; outside it is 315.
    const int32_t u = inside ? Mod360(360 * int32_t(p.R) - m + t) : Mod360(m + t);
    const double rolling = inside ? double(p.R - p.r) : double(p.R + p.r);
    x = p.centreX + int(std::trunc(rolling * CosineTable[s] + p.d * CosineTable[u]));
    y = p.centreY - int(std::trunc(rolling * SineTable[s] + p.d * SineTable[u]));
}

void PlotStep(HWND hwnd) {
    int x, y;
    if (Pattern.kind == ModuleInside || Pattern.kind == ModuleBoth) {
        CurvePoint(true, Pattern.t, x, y);
        PlotPoint(hwnd, x, y);
    }
    if (Pattern.kind == ModuleOutside || Pattern.kind == ModuleBoth) {
        CurvePoint(false, Pattern.t, x, y);
        PlotPoint(hwnd, x, y);
    }
}

void PlotPoint(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    if (Pattern.rainbow) ColorStep();
    SetPixel(dc, x, y, CurrentColor);
    ReleaseDC(hwnd, dc);
}

void TimerTick(HWND hwnd) {
    PatternState& p = Pattern;
    if (Settings.ModuleIndex == ModuleBlank) return;
    if (p.t < p.period) {
        for (int i = 0; i < SpeedTable[Settings.Speed]; ++i) {
            PlotStep(hwnd);
            p.t++;
        }
    } else if (p.pausing) {
        if (GetTickCount() > p.pauseStart + uint32_t(PauseTable[Settings.PauseTime])) {
            p.pausing = false;
            NewPattern(hwnd);
        }
    } else if (p.repeatsLeft > 0) {
        NewPattern(hwnd);
    } else {
        p.pausing = true;
        p.pauseStart = GetTickCount();
    }
}

int BatchesDue(uint32_t now) {
    PatternState& p = Pattern;
    int due = 0;
    // The signed difference stays right when the tick count wraps to 0.
    while (int32_t(now - p.nextBatch) >= 0 && due < kMostBatchesAtOnce) {
        due++;
        p.nextBatch += kBatchMs;
    }
    // Backlog beyond the cap is dropped, so a long stall is not followed by a burst.
    if (int32_t(now - p.nextBatch) >= 0) p.nextBatch = now + kBatchMs;
    return due;
}

void TimerMessage(HWND hwnd) {
    for (int due = BatchesDue(GetTickCount()); due > 0; --due) {
        TimerTick(hwnd);
        // Where the system holds drawing back in batches, the curve's batch
        // shows now.
        GdiFlush();
    }
    // The timer is asked again for the time left to the next batch: where it
    // comes faster than 55 ms it would only wake the saver for nothing, and
    // where it comes late the next wait is the shorter.
    if (TimerResult) {
        // A batch already due makes this negative, which as a UINT would be a huge wait; the clamp
        // asks for 1 ms.
        int32_t left = int32_t(Pattern.nextBatch - GetTickCount());
        SetTimer(hwnd, kTimerId, UINT(std::clamp<int32_t>(left, 1, int32_t(kBatchMs))), nullptr);
    }
}

// The order matters: the strings name the file ReadSettings reads, and NewPattern needs the
// settings, centre and colour flag. The sine tables can come last because their first reader is a
// timer batch.
void StartEngine(HWND hwnd, const CREATESTRUCT* cs) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::srand(((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds);
    HDC dc = GetDC(hwnd);
    // -1 means more colours than a colour table holds (a true-colour display);
    // the original took it for fewer than 16 and drew everything white.
    int colors = GetDeviceCaps(dc, NUMCOLORS);
    Pattern.colorful = colors >= 16 || colors == -1;
    ReleaseDC(hwnd, dc);
    Pattern.centreX = int16_t(cs->cx / 2);
    Pattern.centreY = int16_t(cs->cy / 2);
    LoadLibraryStrings();
    ReadSettings();
    Pattern.repeatsLeft = 0;
    Pattern.nextBatch = GetTickCount() + kBatchMs;
    NewPattern(hwnd);
    FillTables();
}

void ResetSaver() {
    Settings = {};
    Pattern = {};
    SolidColors = {};
    RainbowColors = {};
    CurrentColor = RGB(255, 255, 255);
    TimerResult = 0;
    RevisionShown = false;
}

}  // namespace saver
