// The work of one timer tick at Speed 5, the fastest setting, and the cost
// of one password check.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/front/headless/headless.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/win/host.h"
#include "platform/win/password_hash.h"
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
        hwnd = CreateWindowEx(WS_EX_TOPMOST, "BenchSaver", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024,
                              768, nullptr, nullptr, nullptr, nullptr);
    }
    saver::Settings.ModuleIndex = module;
    saver::Settings.Speed = 5;
    saver::Pattern.repeatsLeft = 0;
    saver::NewPattern(hwnd);
    return hwnd;
}

void TimerTickAtSpeed5(benchmark::State& state) {
    HWND hwnd = SaverWindow(int16_t(state.range(0)));
    saver::Pattern.rainbow = true;  // a colour step for every point too
    for (auto _ : state) {
        if (saver::Pattern.t >= saver::Pattern.period) saver::Pattern.t = 0;
        saver::TimerTick(hwnd);
    }
    state.SetItemsProcessed(state.iterations() * saver::SpeedTable[5] *
                            (state.range(0) == saver::ModuleBoth ? 2 : 1));
}
BENCHMARK(TimerTickAtSpeed5)->Arg(saver::ModuleInside)->Arg(saver::ModuleBoth);

// One check of the password prompt against a record of today's cost: the
// time a guess costs.
void PasswordCheck(benchmark::State& state) {
    const std::string record = win::HashPassword("secret");
    for (auto _ : state) benchmark::DoNotOptimize(win::CheckPassword("guess", record));
}
BENCHMARK(PasswordCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
