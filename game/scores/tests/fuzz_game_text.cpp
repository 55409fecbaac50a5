// Fuzz target: the text viewer's reader and the printed layout of what it
// read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scores/text_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    static LineStore store;
    ParseTextLines(std::string(reinterpret_cast<const char*>(data), size), store);
    if (store.Count < 1 || store.Count > MaxTextLines) std::abort();
    for (int i = 0; i < store.Count; ++i)
        if (store.Lines[i].size() > size_t(TextLineLength)) std::abort();
    // Printed, no line is wider than the paper.
    PrintLayout layout;
    std::string printed;
    for (int i = 0; i < store.Count; ++i)
        for (const std::string& bytes : LayOutLine(store.Lines[i], layout)) printed += bytes;
    size_t column = 0;
    for (char c : printed) {
        column = (c == '\n') ? 0 : column + 1;
        if (column > 12 + 2 * size_t(TextLineLength) + 2) std::abort();
    }
    return 0;
}
