// How long the kit's heavier drawing takes: the help viewer's full-size
// panel, and saving and restoring the area it covers.
#include <benchmark/benchmark.h>

#include "game/graphics_start.h"
#include "game/modal.h"
#include "game/widgets.h"
#include "platform/graph/graph.h"
#include "platform/pc/machine.h"

namespace {

// Gives each benchmark a fresh machine and screen in the given display kind, outside the timed
// loop. The sprite set is chosen after the graphics have started.
void Start(uint8_t kind) {
    pc::ResetMachine();
    graph::ResetGraph();
    pyrocat::MousePresent = 0;
    pyrocat::DisplayKind = kind;
    pyrocat::StartGraphics(pyrocat::DisplayKind);
    pyrocat::SelectSpriteSet();
}

void BM_TiledPanel310x160(benchmark::State& state) {
    // The argument is the display kind, so each kind is timed separately.
    Start(uint8_t(state.range(0)));
    for (auto _ : state) pyrocat::DrawTiledPanel(160, 110, 310, 160);
}
BENCHMARK(BM_TiledPanel310x160)->Arg(pyrocat::DisplayEga)->Arg(pyrocat::DisplayCga);

void BM_SaveAndRestoreHelpArea(benchmark::State& state) {
    Start(uint8_t(state.range(0)));
    // Puts a real picture under the area before timing starts, so that the copies do not work on a
    // blank screen.
    graph::PutImage(0, 0, pyrocat::BackgroundImage, graph::CopyPut);
    for (auto _ : state) {
        // A new save for each round keeps areas from piling up; its creation and release are
        // therefore timed too. The area is 312 by 162 pixels.
        pyrocat::ScreenSave save;
        pyrocat::SaveArea(save, 4, 29, 315, 190);
        pyrocat::RestoreAreas(save);
    }
}
BENCHMARK(BM_SaveAndRestoreHelpArea)->Arg(pyrocat::DisplayEga)->Arg(pyrocat::DisplayCga);

void BM_Button(benchmark::State& state) {
    Start(pyrocat::DisplayEga);
    for (auto _ : state) pyrocat::DrawButton(80, 170, 45, 13, pyrocat::ColorScheme[7], "~Okay", false);
}
BENCHMARK(BM_Button);

void BM_Backdrop(benchmark::State& state) {
    Start(pyrocat::DisplayEga);
    for (auto _ : state) graph::PutImage(0, 0, pyrocat::BackgroundImage, graph::CopyPut);
}
BENCHMARK(BM_Backdrop);

}  // namespace

BENCHMARK_MAIN();
