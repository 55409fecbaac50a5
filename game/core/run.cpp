// The run of pyrocat from start-up to shutdown, with the front end left to
// the caller (the program's main, or a test).
#include "game/core/run.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/core/start_up.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "game/scores/run_error.h"
#include "game/scores/text_viewer.h"
#include "platform/graph/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"

namespace game {

namespace {

// How long "Returning to Shell..." stays up before the program ends.
constexpr uint32_t kShellNoticeMs = 800;

// Ctrl-Break checking through DOS (INT 21h function 33h, set).
void SetBreakCheck(bool on) {
    pc::Regs r;
    r.ax = 0x3301;
    r.set_dl(on ? 1 : 0);
    pc::Intr(0x21, r);
}

int Run(int argc, char** argv, const FrontEndMaker& makeFront) {
    // 1. The machine, the mouse driver and the mouse layer.
    pc::ResetMachine();
    graph::ResetGraph();
    Game = GameState{};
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
    Game.InGame = 0;
    // The score dialogs beep only with sound on, and a reset of the table
    // shows its new top score at once.
    CoreLink.SoundOn = [] { return SoundOn != 0; };
    CoreLink.SetTopScore = [](int32_t score) {
        Game.TopScore = score;
        ShowTopScore();
    };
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
    pc::FrontEnd* front = makeFront();
    if (!front) return 1;
    pc::SetFrontEnd(front);
    // 6. Chance from the time of day.
    SeedRandom(uint32_t(CurrentHundredths()));
    // 7-8. Graphics and the images of the display kind.
    StartGraphics(DisplayKind);
    SelectSpriteSet();
    // 9. The title.
    ShowMouse();
    TitleScreen();
    HideMouse();
    graph::ClearDevice();
    // 10-11. The game.
    InitShapes();
    PlayGame();
    // Shutdown.
    if (HighScoresChanged) SaveHighScores();
    if (FromShell) {
        // The notice stays on the screen for the shell to take over. On the
        // PC the shell took a moment to load again, and the notice showed
        // for that moment; here the window would close at once, so it is
        // kept up for about as long.
        ReturningToShell();
        pc::front().Present();
        pc::clock::Delay(kShellNoticeMs);
    } else {
        HideMouse();
        graph::CloseGraph();
    }
    SetBreakCheck(true);
    return 1;
}

}  // namespace

int RunPyrocat(int argc, char** argv, const FrontEndMaker& makeFront) {
    try {
        return Run(argc, argv, makeFront);
    } catch (const RunError& e) {
        graph::CloseGraph();
        std::printf("%s\n", RunErrorReport(e.Number).c_str());
        std::fflush(stdout);
        return e.Number;
    } catch (const pc::ExitRequest& e) {
        std::fflush(stdout);
        return e.code;
    }
}

}  // namespace game
