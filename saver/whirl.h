// The Whirligram screen saver: its settings, its pattern engine and the
// procedures it hands the screen-saver library.
#pragma once

#include <cstdint>

#include "platform/win/scrnsave.h"
#include "saver/resource.h"

namespace saver {

// ---------------------------------------------------------------- settings
enum : int16_t {
    ModuleBlank = 1,
    ModuleInside = 2,
    ModuleOutside = 3,
    ModuleEither = 4,
    ModuleBoth = 5
};

struct SaverSettings {
    int16_t PWProtected = 0;  // any non-zero value counts as on
    int16_t ModuleIndex = 5;  // 1 Blank .. 5 Both
    int16_t Speed = 5;        // 1 Slowest .. 5 Fastest
    int16_t PauseTime = 4;    // 1 No Pause .. 6 Longest
};
extern SaverSettings Settings;

// Reads the four keys of the saver's section; out-of-range values fall back.
void ReadSettings();
// Writes "PWProtected", "ModuleIndex", "Speed" and "PauseTime" in one
// write of the section: all four, or none when it fails. 0, or its error.
DWORD WriteSettings();
// Loads the library's texts (strings 1000-1006, 1009, 1008).
void LoadLibraryStrings();

// ---------------------------------------------------------------- engine
constexpr int kSpeeds = 5;
constexpr int kPauses = 6;
extern const int16_t SpeedTable[kSpeeds + 1];  // steps per tick, by Speed
extern const int16_t PauseTable[kPauses + 1];  // ms between groups, by PauseTime
constexpr uint32_t kBatchMs = 55;              // the pace: one batch per tick of the original timer
constexpr int kMostBatchesAtOnce = 18;  // a second's worth; after a longer stall the pace restarts
constexpr int kSequenceLength = 56;
extern const uint8_t ColorSequence[kSequenceLength];
extern double SineTable[360];
extern double CosineTable[360];

struct PatternState {
    int16_t centreX = 0, centreY = 0;
    int16_t kind = ModuleInside;  // Inside, Outside or Both
    // R: the fixed circle's radius; r: the rolling circle's; d: the pen's
    // distance from the rolling circle's centre.
    int16_t R = 0, r = 0, d = 0;
    int16_t minimumFixedRadius = 80, minimumRollingRadius = 40, minimumPenDistance = 20;
    int16_t maximumPenDistance = 0;
    int32_t t = 0;
    int32_t period = 0;
    int16_t repeatsLeft = 0;
    bool rainbow = false;
    bool pausing = false;
    uint32_t pauseStart = 0;
    uint32_t nextBatch = 0;  // the tick count the next batch is due at
    bool colorful = false;
};
extern PatternState Pattern;

// One colour machine: solid curves and rainbow curves each have their own.
struct ColorMachine {
    int16_t counter = 0;
    uint8_t previous = 7, next = 7;
    int16_t index = 7;
    uint8_t red = 255, green = 255, blue = 255;
};
extern ColorMachine SolidColors;
extern ColorMachine RainbowColors;
extern COLORREF CurrentColor;

int Random(int n);
int16_t Floor5(int v);
// Engine start at window creation: seed, colour capability, centre,
// strings and settings, the first pattern, the sine and cosine tables.
void StartEngine(HWND hwnd, const CREATESTRUCT* cs);
void FillTables();
void NewPattern(HWND hwnd);
// One batch: the steps of one tick of the original system's 55 ms timer.
void TimerTick(HWND hwnd);
// A timer message: a batch for every 55 ms passed since the last one,
// however often the timer comes (10 ms, 15.6 ms, 55 ms or slower).
void TimerMessage(HWND hwnd);
// How many batches are due at tick count `now`; moves the next one on.
int BatchesDue(uint32_t now);
void PlotStep(HWND hwnd);
void PlotPoint(HWND hwnd, int x, int y);
void ColorStep();
// The point of step t of an Inside (or Outside) curve, before plotting.
void CurvePoint(bool inside, int32_t t, int& x, int& y);

// Puts settings, engine and About state back as at program start.
void ResetSaver();

// ---------------------------------------------------------------- windows
constexpr UINT_PTR kTimerId = 200;
constexpr UINT kTimerMs = 10;
extern UINT_PTR TimerResult;  // what SetTimer gave; 0 when there is no timer
extern bool RevisionShown;    // the About box's hidden text; kept between openings
INT_PTR CALLBACK ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace saver
