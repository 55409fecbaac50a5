// pyrocat: the game in a window, or headless from an automation script; in
// the web edition, on the page's canvas.
#include "game/core/run.h"
#include "game/scores/high_scores.h"
#include "platform/front/start/start.h"

int main(int argc, char** argv) {
    front::WatchUnsavedWork(&game::HighScoresChanged);
    return front::RunProgram(argc, argv, front::PixelsScreen(), [&] {
        return game::RunPyrocat(argc, argv, [] {
            return front::StartFrontEnd(front::PixelsScreen(), "PYROCATACLYSM");
        });
    });
}
