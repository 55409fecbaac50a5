// Graphics start-up: display kind, colour roles, driver and mode.
#include "game/kit/graphics_start.h"

#include <cstdio>
#include <string>

#include "game/kit/widgets.h"
#include "platform/graph/graph.h"
#include "platform/pc/exit_request.h"
#include "shell/shell_link.h"

namespace game {

uint8_t DisplayKind = DisplayDetect;
uint8_t FromShell = 0;
int16_t ColorScheme[16] = {};

namespace {

// The CGA value of each role (palette 0: 0 black, 1 light green, 2 light
// red, 3 yellow).
constexpr int16_t kCgaRoles[16] = {0, 0, 1, 2, 2, 2, 2, 2, 0, 2, 1, 3, 2, 1, 3, 3};

// Writes the failure line (still in text mode) and ends the program with 1.
[[noreturn]] void FailStart(const char* text, int16_t code) {
    std::string line = text + graph::GraphErrorMsg(code);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    throw pc::ExitRequest{1};
}

}  // namespace

void SetColorScheme(bool ega) {
    for (int role = 0; role < 16; ++role) ColorScheme[role] = ega ? int16_t(role) : kCgaRoles[role];
}

void StartGraphics(uint8_t& displayKind) {
    if (graph::RegisterFont(graph::Font::Small) < 0)
        FailStart("Error loading/registering SMALL FONT driver: ", graph::GraphResult());

    // The shell's display choice overrides "/C" and "/E".
    if (FromShell && shell::ShellAttach(0)) {
        uint8_t mode = shell::ShellDisplayMode();
        if (mode == 1 || mode == 2) displayKind = DisplayCga;
        if (mode == 3 || mode == 4) displayKind = DisplayEga;
        if (!shell::ShellMouseOn()) MousePresent = 0;
    }

    bool ega;
    if (displayKind == DisplayDetect) {
        graph::Adapter adapter = graph::DetectGraph();
        graph::GraphResult();  // "not detected" only means the CGA kind
        ega = adapter >= graph::Adapter::Ega;
    } else {
        ega = displayKind == DisplayEga;
    }

    graph::Driver driver;
    if (ega) {
        if (graph::RegisterDriver(graph::Driver::EGA) < 0)
            FailStart("Error loading/registering EGA graphics driver: ", graph::GraphResult());
        SetColorScheme(true);
        displayKind = DisplayEga;
        driver = graph::Driver::EGA;
    } else {
        if (graph::RegisterDriver(graph::Driver::CGA) < 0)
            FailStart("Error loading/registering CGA graphics driver: ", graph::GraphResult());
        SetColorScheme(false);
        displayKind = DisplayCga;
        driver = graph::Driver::CGA;
    }

    graph::InitGraph(driver, 0, "");
    int16_t result = graph::GraphResult();
    if (result != graph::Ok) FailStart("Graphics error encountered: ", result);
}

}  // namespace game
