// The work of one timer tick at Speed 5, the fastest setting.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/front/headless/headless.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/win/host.h"
#include "saver/whirl.h"

namespace {

HWND SaverWindow(int16_t module) {
    static front::HeadlessFront clock;
    static HWND hwnd = nullptr;
    std::string error;
    if (!hwnd) {
        pc::ResetMachine();
        clock.LoadText("", error);
        pc::SetFrontEnd(&clock);
        win::LoadProgramResources(error);
        win::StartDesktop(1024, 768);
        WNDCLASS wc = {};
        wc.lpfnWndProc = SCREENSAVERPROC;
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = "BenchSaver";
        RegisterClass(&wc);
        hwnd = CreateWindowEx(WS_EX_TOPMOST, "BenchSaver", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr);
    }
    whirl::Settings.ModuleIndex = module;
    whirl::Settings.Speed = 5;
    whirl::Pattern.repeatsLeft = 0;
    whirl::NewPattern(hwnd);
    return hwnd;
}

void TimerTickAtSpeed5(benchmark::State& state) {
    HWND hwnd = SaverWindow(int16_t(state.range(0)));
    whirl::Pattern.rainbow = true;  // a colour step for every point too
    for (auto _ : state) {
        if (whirl::Pattern.t >= whirl::Pattern.period) whirl::Pattern.t = 0;
        whirl::TimerTick(hwnd);
    }
    state.SetItemsProcessed(state.iterations() * whirl::SpeedTable[5] * (state.range(0) == whirl::ModuleBoth ? 2 : 1));
}
BENCHMARK(TimerTickAtSpeed5)->Arg(whirl::ModuleInside)->Arg(whirl::ModuleBoth);

}  // namespace

BENCHMARK_MAIN();
