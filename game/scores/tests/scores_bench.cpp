// Reading and laying out the texts and the score file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/scores/high_scores.h"
#include "game/scores/text_viewer.h"

namespace {

std::string HelpText() {
    // The help text as it ships beside the program.
    const char* bin = std::getenv("ZINE_BIN");
    // Binary mode keeps line ends and control bytes as they stand in the file; a file that cannot
    // be opened gives an empty string.
    std::ifstream in(std::string(bin ? bin : SCORES_BIN_DIR) + "/PYROCAT.HLP", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_ParseHelpText(benchmark::State& state) {
    const std::string text = HelpText();
    static game::LineStore store;
    // The text is read once and the store is reused, so the loop times parsing alone.
    for (auto _ : state) {
        game::ParseTextLines(text, store);
        benchmark::DoNotOptimize(store.Count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseHelpText);

void BM_LayOutHelpText(benchmark::State& state) {
    static game::LineStore store;
    game::ParseTextLines(HelpText(), store);
    for (auto _ : state) {
        // A fresh layout starts each pass from the same state; within the pass it carries over
        // from line to line.
        game::PrintLayout layout;
        size_t bytes = 0;
        for (int i = 0; i < store.Count; ++i)
            for (const std::string& b : game::LayOutLine(store.Lines[size_t(i)], layout))
                bytes += b.size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LayOutHelpText);

void BM_ScoreFileRoundTrip(benchmark::State& state) {
    game::ResetHighScores();
    // Scores rise from 1000 to 10000, so each name enters at the top and the table ends up full.
    for (int k = 0; k < 10; ++k) game::InsertHighScore("Hoser", 1000 * (k + 1));
    for (auto _ : state) {
        std::string file = game::FormatHighScores();
        // Parsing refills the table that the next pass formats.
        benchmark::DoNotOptimize(game::ParseHighScores(file));
    }
}
BENCHMARK(BM_ScoreFileRoundTrip);

}  // namespace

BENCHMARK_MAIN();
