// pyrocat in the web edition: the game on the page's canvas.
#include <memory>

#include "game/core/run.h"
#include "game/scores/high_scores.h"
#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_program.h"

int main(int argc, char** argv) {
    // A top ten changed in play but not yet written: the page warns before
    // the tab is closed.
    zine_page_watch_unsaved(&game::HighScoresChanged);
    std::unique_ptr<pc::FrontEnd> page;
    auto makeFront = [&]() -> pc::FrontEnd* {
        page = front::MakePageFront(front::PageOutput::Picture);
        return page.get();
    };
    const int code = game::RunPyrocat(argc, argv, makeFront);
    pc::SetFrontEnd(nullptr);
    return front::EndOnPage(code);
}
