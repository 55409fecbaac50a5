// The help text line reader over arbitrary bytes, shared by two libFuzzer
// targets: fuzz_help_text reads the bytes as they come (plain text, or a
// document when they start with the word-processor header), and
// fuzz_help_document puts a fixed document header in front so every input
// runs through the word-processor filter. Each input is read straight to its
// end at a width and heap taken from its first bytes; lines are then read
// again at their starts, backwards, and must come out the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "helpfront/build_constants.h"
#include "helpfront/help_main.h"
#include "helpfront/help_reader.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "helpfront/tests/fuzz_text_file.h"
#include "platform/pc/machine.h"

// Runs one input; `header` goes before the bytes of the file.
inline int FuzzHelpReader(const uint8_t* data, size_t size, const std::string& header) {
    using namespace helpfront;
    static bool booted = false;
    if (!booted) {
        pc::ResetMachine();
        booted = true;
    }
    ResetHelpFront();
    if (size < 2) return 0;
    int width = 1 + data[0] % 80;
    static const uint32_t kHeaps[] = {65536, 20000, 9000, 8000};
    Heap.Limit = kHeaps[data[1] % 4];
    SelectBuild(data[1] & 4 ? kLensBuild : kWhirlBuild);
    const std::string path =
        FuzzTextFile(header + std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    HelpFile file;
    if (OpenHelpFile(file, path) != 0) return 0;
    try {
        ReadHelpFileSize(file);
        AllocTextWindow(true);
        struct Line {
            int32_t start, consumed;
            std::string text;
        };
        std::vector<Line> lines;
        int32_t pos = 0;
        int16_t section = int16_t(data[1] >> 4);
        std::string text;
        uint8_t attr = 0;
        while (pos < int32_t(file.Size)) {
            int32_t start = pos;
            ReadHelpLine(file, pos, text, attr, true, width, section);
            if (pos <= start) __builtin_trap();  // every line consumes bytes
            if (text.size() > 255) __builtin_trap();
            lines.push_back({start, pos - start, text});
        }
        for (size_t k = lines.size(); k-- > 0;) {
            if (lines[k].consumed >= 250) continue;
            int32_t at = lines[k].start;
            ReadHelpLine(file, at, text, attr, false, width, section);
            if (at != lines[k].start || text != lines[k].text) __builtin_trap();
        }
        CloseHelpFile(file);
    } catch (const RunError&) {
        CloseHelpFile(file);
    }
    FreeTextWindow();
    return 0;
}
