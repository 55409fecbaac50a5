// Fuzz target: the command line. The input is split at zero bytes into
// parameters; whatever they hold, the switches settle the run settings to
// valid values and only "/?" and "/VER" end the run, with their text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/start_up.h"
#include "game/kit/graphics_start.h"
#include "game/kit/widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    std::vector<std::string> params(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            params.emplace_back();
        else
            params.back() += char(data[i]);
    }
    DisplayKind = DisplayDetect;
    MousePresent = 1;
    FromShell = 0;
    std::string out;
    const bool ends = ParseSwitches(params, out);
    if (DisplayKind > DisplayDetect || MousePresent > 1 || FromShell > 1) std::abort();
    if (ends != !out.empty()) std::abort();
    if (ends && out.rfind("PYROCATACLYSM   Version", 0) != 0 &&
        out.rfind("\n           PYROCATACLYSM", 0) != 0)
        std::abort();
    (void)ProgramDirOf(params.front());
    return 0;
}
