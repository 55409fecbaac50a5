// What the game's screens cost: the backdrop put, dialog saves and
// restores, filled bars, text, and turning the screen into RGB for a front end.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graph/graph.h"
#include "platform/pc/machine.h"

namespace {

void Start(gfx::Driver d) {
    pc::ResetMachine();
    gfx::ResetGraph();
    gfx::RegisterFont(gfx::Font::Small);
    gfx::RegisterDriver(d);
    gfx::InitGraph(d, 0, "");
}

void BM_PutBackdrop(benchmark::State& st) {
    Start(st.range(0) ? gfx::Driver::EGA : gfx::Driver::CGA);
    std::vector<uint8_t> pixels(320 * 200);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 7);
    std::vector<uint8_t> img = gfx::EncodeImage(320, 200, pixels.data(), gfx::BitsPerPixel());
    for (auto _ : st) gfx::PutImage(0, 0, img.data(), gfx::CopyPut);
    st.SetItemsProcessed(st.iterations() * 64000);
}
BENCHMARK(BM_PutBackdrop)->Arg(0)->Arg(1);

void BM_SaveAndRestoreDialogArea(benchmark::State& st) {
    Start(gfx::Driver::EGA);
    std::vector<uint8_t> buf(gfx::ImageSize(71, 23, 247, 175));
    for (auto _ : st) {
        gfx::GetImage(71, 23, 247, 175, buf.data());
        gfx::PutImage(71, 23, buf.data(), gfx::XorPut);
        gfx::PutImage(71, 23, buf.data(), gfx::CopyPut);
    }
}
BENCHMARK(BM_SaveAndRestoreDialogArea);

void BM_PutTile(benchmark::State& st) {
    Start(gfx::Driver::EGA);
    std::vector<uint8_t> tile(11 * 11, 5);
    std::vector<uint8_t> img = gfx::EncodeImage(11, 11, tile.data(), 4);
    for (auto _ : st) gfx::PutImage(111, 31, img.data(), gfx::CopyPut);
}
BENCHMARK(BM_PutTile);

void BM_Bar(benchmark::State& st) {
    Start(gfx::Driver::EGA);
    gfx::SetFillStyle(gfx::SolidFill, 13);
    for (auto _ : st) gfx::Bar(4, 29, 315, 190);
}
BENCHMARK(BM_Bar);

void BM_TextLine(benchmark::State& st) {
    Start(gfx::Driver::EGA);
    gfx::SetTextStyle(gfx::Font::Small, gfx::HorizDir, int16_t(st.range(0)));
    for (auto _ : st) gfx::OutTextXY(15, 42, "The quick brown fox jumps over the lazy dog.");
}
BENCHMARK(BM_TextLine)->Arg(0)->Arg(4);

void BM_RenderRgb(benchmark::State& st) {
    Start(gfx::Driver::EGA);
    std::vector<uint32_t> rgb;
    for (auto _ : st) {
        gfx::RenderRGB(rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_RenderRgb);

}  // namespace

BENCHMARK_MAIN();
