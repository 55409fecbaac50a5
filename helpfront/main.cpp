// whirlhlp and lenshelp: one main, compiled once for each program with its
// table of build constants (HELP_BUILD names it).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "helpfront/build_constants.h"
#include "helpfront/help_main.h"
#include "platform/front/headless/headless.h"
#include "platform/front/terminal/terminal.h"
#include "platform/pc/dos.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/settings.h"
#include "platform/text/video.h"

// Returns 2 when the video settings or front end can't be set up, otherwise the code from HelpMain
// or from an exit request. A product that could not be started is reported but doesn't change the
// code.
int main(int argc, char** argv) {
    pc::settings::RefuseBadValues(argv[0]);
    // Must come before the first error message, since those take the program's name from Build().
    helpfront::SelectBuild(helpfront::HELP_BUILD);
    pc::dos::SetProgramPath(argv[0]);
    pc::ResetMachine();
    std::string error;
    text::VideoSettings video;
    if (!text::ReadVideoSettings(video, error)) {
        std::fprintf(stderr, "%s: %s\n", helpfront::Build().ProgramName, error.c_str());
        return 2;
    }
    text::InstallVideo(video);

    std::unique_ptr<pc::FrontEnd> fe;
    std::string kind = front::ChooseFrontEnd(front::Purpose::Text);
    if (kind == "headless") {
        auto h = std::make_unique<front::HeadlessFront>();
        if (!h->Load(error)) {
            std::fprintf(stderr, "%s: %s\n", helpfront::Build().ProgramName, error.c_str());
            return 2;
        }
        fe = std::move(h);
    } else if (kind == "terminal") {
        fe = std::make_unique<front::TerminalFront>();
    } else {
        std::fprintf(
            stderr,
            "%s: ZINE_FRONTEND=%s is not a front end for text programs (terminal, headless)\n",
            helpfront::Build().ProgramName, kind.c_str());
        return 2;
    }
    // Only a plain pointer is handed over; fe keeps ownership and has to outlive HelpMain.
    pc::SetFrontEnd(fe.get());

    std::vector<std::string> args(argv + 1, argv + argc);
    int code = 0;
    try {
        code = helpfront::HelpMain(args);
    } catch (const pc::ExitRequest& e) {
        code = e.code;
    }
    // Detached before it is destroyed, so the machine is not left with a dangling pointer. The
    // launch message waits until after this, when the front end no longer owns the display.
    pc::SetFrontEnd(nullptr);
    fe.reset();
    if (!helpfront::LaunchFailure.empty())
        std::fprintf(stderr, "%s: %s\n", helpfront::Build().ProgramName,
                     helpfront::LaunchFailure.c_str());
    return code;
}
