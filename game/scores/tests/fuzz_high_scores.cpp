// Fuzz target: the score file reader, and writing back what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scores/high_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ParseHighScores(text) != 0) return 0;
    for (const HighScoreEntry& e : HighScoreTable)
        if (e.Name.size() > size_t(HighScoreNameLength)) std::abort();
    // What was read writes back and reads again as the same table.
    auto first = HighScoreTable;
    if (ParseHighScores(FormatHighScores()) != 0) std::abort();
    for (int k = 0; k < HighScoreCount; ++k)
        if (HighScoreTable[k].Score != first[k].Score) std::abort();
    return 0;
}
