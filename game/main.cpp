// pyrocat: start-up, the command line, the game, and shutdown.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/clocks.h"
#include "game/core.h"
#include "game/graphics_start.h"
#include "game/high_scores.h"
#include "game/run_error.h"
#include "game/start_up.h"
#include "game/text_viewer.h"
#include "game/widgets.h"
#include "platform/front/headless/headless.h"
#include "platform/graph/graph.h"
#include "platform/pc/devices.h"
#ifdef PYROCAT_HAVE_SDL
#include "platform/front/sdl/game/sdl_game.h"
#endif

namespace {

// Ctrl-Break checking through DOS (INT 21h function 33h, set).
void SetBreakCheck(bool on) {
    pc::Regs r;
    r.ax = 0x3301;
    r.set_dl(on ? 1 : 0);
    pc::Intr(0x21, r);
}

int Run(int argc, char** argv, std::unique_ptr<pc::FrontEnd>& front) {
    using namespace pyrocat;
    // 1. The machine, the mouse driver and the mouse layer.
    pc::ResetMachine();
    pc::dos::SetProgramPath(argc > 0 ? argv[0] : "");
    pc::mouse::InstallDriver();
    StartMouse();
    // 2. The data files beside the program.
    const std::string dir = ProgramDirOf(pc::dos::ProgramDir() + "/");
    HelpPath = dir + "PYROCAT.HLP";
    AboutPath = dir + "PYROCAT.WAR";
    ScoresPath = dir + "PYROCAT.HGH";
    // 3. Run settings.
    SetBreakCheck(false);
    DisplayKind = DisplayDetect;
    FromShell = 0;
    HighScoresChanged = 0;
    game.InGame = 0;
    // 4. The top ten.
    LoadHighScores();
    // 5. The switches; "/?" and "/VER" end the run here.
    std::vector<std::string> params(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string text;
    if (ParseSwitches(params, text)) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        SetBreakCheck(true);
        return 1;
    }
    // The host side: a window, or the automation script.
    const std::string kind = front::ChooseFrontEnd(front::Purpose::Graphics);
    if (kind == "headless") {
        const char* script = std::getenv("ZINE_SCRIPT");
        if (!script || !*script) {
            std::fputs("pyrocat: no display for a window; set ZINE_SCRIPT to run it headless\n", stderr);
            return 1;
        }
        auto headless = std::make_unique<front::HeadlessFront>();
        std::string error;
        if (!headless->Load(error)) {
            std::fprintf(stderr, "pyrocat: %s\n", error.c_str());
            return 1;
        }
        front = std::move(headless);
#ifdef PYROCAT_HAVE_SDL
    } else if (kind == "sdl") {
        front = front::MakeGameWindow();
        if (!front) return 1;
#endif
    } else {
        std::fprintf(stderr, "pyrocat: no front end \"%s\" for the game\n", kind.c_str());
        return 1;
    }
    pc::SetFrontEnd(front.get());
    // 6. Chance from the time of day.
    SeedRandom(uint32_t(CurrentHundredths()));
    // 7-8. Graphics and the images of the display kind.
    StartGraphics(DisplayKind);
    SelectSpriteSet();
    // 9. The title.
    ShowMouse();
    TitleScreen();
    HideMouse();
    gfx::ClearDevice();
    // 10-11. The game.
    InitShapes();
    PlayGame();
    // Shutdown.
    if (HighScoresChanged) SaveHighScores();
    if (FromShell) {
        ReturningToShell();
        pc::front().Present();
    } else {
        HideMouse();
        gfx::CloseGraph();
    }
    SetBreakCheck(true);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<pc::FrontEnd> front;
    int code = 1;
    try {
        code = Run(argc, argv, front);
    } catch (const pyrocat::RunError& e) {
        gfx::CloseGraph();
        std::printf("%s\n", pyrocat::RunErrorReport(e.Number).c_str());
        code = e.Number;
    } catch (const pc::ExitRequest& e) {
        code = e.code;
    }
    std::fflush(stdout);
    pc::SetFrontEnd(nullptr);
    return code;
}
