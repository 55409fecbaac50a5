// How fast the line reader goes through a help text larger than its buffer,
// straight and backwards (the viewer's PgUp re-reads lines at their starts).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "helpfront/help_main.h"
#include "helpfront/help_reader.h"
#include "helpfront/runtime.h"
#include "platform/pc/machine.h"

namespace {

// Measures ReadHelpLine over a generated text of 2000 lines, each longer than the 65-character
// width, so each wraps. The machine and the help state are reset before the file is opened, and
// its size is read before the loops because f.Size bounds them; all of this stays outside the
// timed part. ReadStraight hands the position left by one call to the next, while ReadBackwards
// first records where each line starts and then reads from those positions in reverse.
std::string MakeFile(bool wp) {
    std::string path = wp ? "/tmp/zine-bench-help.wp" : "/tmp/zine-bench-help.txt";
    std::string s =
        wp ? std::string("\xFFWPC\x10\x00\x00\x00\x01\x0A\x00\x01\x00\x00\x00\x00", 16) : "";
    for (int i = 0; i < 2000; ++i) {
        s += "Line " + std::to_string(i) +
             " of a help text that wraps past the window's width now and then";
        if (wp) s += "\xC3\x0C\xC3 bold\xC4\x0C\xC4";
        s += wp ? "\x0A" : "\r\n";
    }
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
    return path;
}

void ReadStraight(benchmark::State& state) {
    pc::ResetMachine();
    helpfront::ResetHelpFront();
    std::string path = MakeFile(state.range(0) != 0);
    helpfront::HelpFile f;
    helpfront::OpenHelpFile(f, path);
    helpfront::ReadHelpFileSize(f);
    helpfront::AllocTextWindow(true);
    std::string line;
    uint8_t attr;
    int16_t section = 0;
    int64_t lines = 0;
    // Each iteration starts again at position 0, while the line count runs on over all iterations
    // for the items rate.
    for (auto _ : state) {
        int32_t pos = 0;
        while (pos < int32_t(f.Size)) {
            helpfront::ReadHelpLine(f, pos, line, attr, true, 65, section);
            ++lines;
        }
    }
    state.SetItemsProcessed(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * f.Size);
    helpfront::CloseHelpFile(f);
}
// Arg 0 times the plain text and arg 1 the document whose codes must be filtered out.
BENCHMARK(ReadStraight)->Arg(0)->Arg(1)->ArgName("wp");

void ReadBackwards(benchmark::State& state) {
    pc::ResetMachine();
    helpfront::ResetHelpFront();
    std::string path = MakeFile(false);
    helpfront::HelpFile f;
    helpfront::OpenHelpFile(f, path);
    helpfront::ReadHelpFileSize(f);
    helpfront::AllocTextWindow(true);
    std::string line;
    uint8_t attr;
    int16_t section = 0;
    std::vector<int32_t> starts;
    for (int32_t pos = 0; pos < int32_t(f.Size);) {
        starts.push_back(pos);
        helpfront::ReadHelpLine(f, pos, line, attr, true, 65, section);
    }
    int64_t lines = 0;
    for (auto _ : state) {
        // The test comes before the decrement, so the unsigned index visits the last start down to
        // 0 and stops without wrapping.
        for (size_t k = starts.size(); k-- > 0;) {
            // ReadHelpLine takes the position by reference, so it gets a copy and the recorded
            // start stays intact.
            int32_t at = starts[k];
            helpfront::ReadHelpLine(f, at, line, attr, false, 65, section);
            ++lines;
        }
    }
    state.SetItemsProcessed(lines);
    helpfront::CloseHelpFile(f);
}
BENCHMARK(ReadBackwards);

}  // namespace

BENCHMARK_MAIN();
