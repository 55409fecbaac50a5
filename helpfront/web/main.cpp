// whirlhlp and lenshelp in the web edition: the help screens as page text.
// Compiled once for each program with its table of build constants.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "helpfront/build_constants.h"
#include "helpfront/help_main.h"
#include "platform/front/web/page_program.h"
#include "platform/pc/dos.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/text/video.h"

int main(int argc, char** argv) {
    helpfront::SelectBuild(helpfront::HELP_BUILD);
    pc::dos::SetProgramPath(argv[0]);
    pc::ResetMachine();
    std::string error;
    text::VideoSettings video;
    if (!text::ReadVideoSettings(video, error)) {
        std::fprintf(stderr, "%s: %s\n", helpfront::Build().ProgramName, error.c_str());
        return front::EndOnPage(2);
    }
    text::InstallVideo(video);

    std::unique_ptr<pc::FrontEnd> page = front::MakePageFront(front::PageOutput::Console);
    pc::SetFrontEnd(page.get());
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = 0;
    try {
        code = helpfront::HelpMain(args);
    } catch (const pc::ExitRequest& e) {
        code = e.code;
    }
    pc::SetFrontEnd(nullptr);
    return front::EndOnPage(code);
}
