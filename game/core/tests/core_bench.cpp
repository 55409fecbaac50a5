// Benchmarks of the game core on the virtual clock: the group search over
// a full shaft, a whole landing with its settle cascade, and one idle pass
// of the poll loop (the front end's idle wait itself costs nothing here).
#include <benchmark/benchmark.h>

#include "game/core/core.h"
#include "game/core/tests/core_fixture.h"

using namespace game;
using namespace coretest;

namespace {

// A full shaft in a pattern with no group of five.
std::vector<std::string> Checkerboard() {
    std::vector<std::string> rows(14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 9; ++x) rows[y] += char('1' + (x + 2 * y) % 3);
    return rows;
}

void BM_CheckGroupsFullShaft(benchmark::State& state) {
    StartGame(true, false);
    Front().limitMs = UINT64_MAX;
    LayBoard(Checkerboard());
    for (auto _ : state) {
        bool found = false;
        CheckGroups(found);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckGroupsFullShaft);

void BM_LandingWithCascade(benchmark::State& state) {
    StartGame(true, false);
    Front().limitMs = UINT64_MAX;
    std::vector<std::string> rows(14, ".........");
    rows[8] = "2........";
    rows[9] = "2........";
    rows[10] = "2........";
    rows[11] = "2........";
    rows[12] = "1111.....";
    rows[13] = "B333....C";
    for (auto _ : state) {
        state.PauseTiming();
        LayBoard(rows);
        PlacePiece(4, 12, "1.3.");
        state.ResumeTiming();
        FallStep();
    }
}
BENCHMARK(BM_LandingWithCascade);

void BM_IdlePollPass(benchmark::State& state) {
    StartGame(true, true);
    Front().limitMs = UINT64_MAX;
    LayBoard(std::vector<std::string>(14, "........A"));
    SpawnPiece();
    Game.Level = 1;
    for (auto _ : state) {
        PollPass();
        if (Game.PieceY > 5) {
            state.PauseTiming();
            SpawnPiece();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_IdlePollPass);

}  // namespace

BENCHMARK_MAIN();
