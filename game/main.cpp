// pyrocat: the game in a window, or headless from an automation script.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/core/run.h"
#include "platform/front/headless/headless.h"
#include "platform/front/window/pixel_window.h"
#include "platform/pc/settings.h"

// Checks the settings, then hands RunPyrocat a callback that makes the front end on request. The
// callback returns null, after a message, when a headless run has no script, its script fails to
// load or the kind is unknown. The object belongs to the pointer declared here, outside the
// callback, so the raw pointer it returns stays valid while the game runs.
int main(int argc, char** argv) {
    pc::settings::RefuseBadValues(argv[0]);
    std::unique_ptr<pc::FrontEnd> front;
    auto makeFront = [&]() -> pc::FrontEnd* {
        const std::string kind = front::ChooseFrontEnd(front::Purpose::Graphics);
        if (kind == "headless") {
            if (pc::settings::ScriptPath().empty()) {
                std::fputs("pyrocat: no display for a window; set ZINE_SCRIPT to run it headless\n",
                           stderr);
                return nullptr;
            }
            auto headless = std::make_unique<front::HeadlessFront>();
            std::string error;
            if (!headless->Load(error)) {
                std::fprintf(stderr, "pyrocat: %s\n", error.c_str());
                return nullptr;
            }
            front = std::move(headless);
        } else if (kind == "sdl") {
            front = front::MakePixelWindow("PYROCATACLYSM");
        } else {
            std::fprintf(stderr, "pyrocat: no front end \"%s\" for the game\n", kind.c_str());
        }
        return front.get();
    };
    const int code = game::RunPyrocat(argc, argv, makeFront);
    // Must come before the return, which destroys the front end; otherwise the platform layer
    // would keep a dangling pointer.
    pc::SetFrontEnd(nullptr);
    return code;
}
