// How long the kit's heavier drawing takes: the help viewer's full-size
// panel, and saving and restoring the area it covers.
#include <benchmark/benchmark.h>

#include "game/kit/graphics_start.h"
#include "game/kit/modal.h"
#include "game/kit/widgets.h"
#include "platform/graph/graph.h"
#include "platform/pc/machine.h"

namespace {

// The order matters: DisplayKind is set first because StartGraphics takes it and may settle it to
// another kind, and SelectSpriteSet then picks images by the settled value.
void Start(uint8_t kind) {
    pc::ResetMachine();
    graph::ResetGraph();
    game::MousePresent = 0;
    game::DisplayKind = kind;
    game::StartGraphics(game::DisplayKind);
    game::SelectSpriteSet();
}

void BM_TiledPanel310x160(benchmark::State& state) {
    Start(uint8_t(state.range(0)));
    // Set-up stays outside the timed loop, so only the panel drawing is measured.
    for (auto _ : state) game::DrawTiledPanel(160, 110, 310, 160);
}
BENCHMARK(BM_TiledPanel310x160)->Arg(game::DisplayEga)->Arg(game::DisplayCga);

void BM_SaveAndRestoreHelpArea(benchmark::State& state) {
    Start(uint8_t(state.range(0)));
    graph::PutImage(0, 0, game::BackgroundImage, graph::CopyPut);
    for (auto _ : state) {
        game::ScreenSave save;
        // This is the help panel plus its one-pixel margin: 310x160 centred on (160,110) starts at
        // (5,30), so the margin runs from (4,29) to (315,190).
        game::SaveArea(save, 4, 29, 315, 190);
        game::RestoreAreas(save);
    }
}
BENCHMARK(BM_SaveAndRestoreHelpArea)->Arg(game::DisplayEga)->Arg(game::DisplayCga);

void BM_Button(benchmark::State& state) {
    Start(game::DisplayEga);
    for (auto _ : state) game::DrawButton(80, 170, 45, 13, game::ColorScheme[7], "~Okay", false);
}
BENCHMARK(BM_Button);

void BM_Backdrop(benchmark::State& state) {
    Start(game::DisplayEga);
    for (auto _ : state) graph::PutImage(0, 0, game::BackgroundImage, graph::CopyPut);
}
BENCHMARK(BM_Backdrop);

}  // namespace

BENCHMARK_MAIN();
