// What the game's screens cost: the backdrop put, dialog saves and
// restores, filled bars, text, and turning the screen into RGB for a front end.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graph/graph.h"
#include "platform/pc/machine.h"

namespace {

// The order is fixed: ResetGraph wipes the registrations, and InitGraph refuses a driver that has
// not been registered since.
void Start(graph::Driver d) {
    pc::ResetMachine();
    graph::ResetGraph();
    graph::RegisterFont(graph::Font::Small);
    graph::RegisterDriver(d);
    graph::InitGraph(d, 0, "");
}

void BM_PutBackdrop(benchmark::State& st) {
    // The argument picks the driver, 0 for CGA and 1 for EGA.
    Start(st.range(0) ? graph::Driver::EGA : graph::Driver::CGA);
    std::vector<uint8_t> pixels(320 * 200);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 7);
    // Encoded only after Start, as BitsPerPixel answers for the driver in use: 2 on CGA, 4 on EGA.
    std::vector<uint8_t> img = graph::EncodeImage(320, 200, pixels.data(), graph::BitsPerPixel());
    for (auto _ : st) graph::PutImage(0, 0, img.data(), graph::CopyPut);
    st.SetItemsProcessed(st.iterations() * 64000);
}
BENCHMARK(BM_PutBackdrop)->Arg(0)->Arg(1);

void BM_SaveAndRestoreDialogArea(benchmark::State& st) {
    Start(graph::Driver::EGA);
    std::vector<uint8_t> buf(graph::ImageSize(71, 23, 247, 175));
    for (auto _ : st) {
        graph::GetImage(71, 23, 247, 175, buf.data());
        // An image XORed onto the pixels it came from turns them all to 0, and the copy after it
        // puts them back, so each pass begins with the same screen.
        graph::PutImage(71, 23, buf.data(), graph::XorPut);
        graph::PutImage(71, 23, buf.data(), graph::CopyPut);
    }
}
BENCHMARK(BM_SaveAndRestoreDialogArea);

void BM_PutTile(benchmark::State& st) {
    Start(graph::Driver::EGA);
    std::vector<uint8_t> tile(11 * 11, 5);
    std::vector<uint8_t> img = graph::EncodeImage(11, 11, tile.data(), 4);
    for (auto _ : st) graph::PutImage(111, 31, img.data(), graph::CopyPut);
}
BENCHMARK(BM_PutTile);

void BM_Bar(benchmark::State& st) {
    Start(graph::Driver::EGA);
    graph::SetFillStyle(graph::SolidFill, 13);
    for (auto _ : st) graph::Bar(4, 29, 315, 190);
}
BENCHMARK(BM_Bar);

void BM_TextLine(benchmark::State& st) {
    Start(graph::Driver::EGA);
    // Size 0 leaves the strokes at grid size, while size 4 stretches them to 5/4 in height only.
    graph::SetTextStyle(graph::Font::Small, graph::HorizDir, int16_t(st.range(0)));
    for (auto _ : st) graph::OutTextXY(15, 42, "The quick brown fox jumps over the lazy dog.");
}
BENCHMARK(BM_TextLine)->Arg(0)->Arg(4);

void BM_RenderRgb(benchmark::State& st) {
    Start(graph::Driver::EGA);
    // Kept outside the loop so that only the first pass has to allocate the buffer.
    std::vector<uint32_t> rgb;
    for (auto _ : st) {
        graph::RenderRGB(rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_RenderRgb);

}  // namespace

BENCHMARK_MAIN();
