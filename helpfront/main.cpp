// whirlhlp and lenshelp: one main, compiled once for each program with its
// table of build constants (HELP_BUILD names it); the same in the web
// edition, where the help screens are page text.
#include <cstdio>
#include <string>
#include <vector>

#include "helpfront/build_constants.h"
#include "helpfront/help_main.h"
#include "platform/front/start/start.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/program_name.h"
#include "platform/text/video.h"

int main(int argc, char** argv) {
    helpfront::SelectBuild(helpfront::HELP_BUILD);
    auto run = [&] {
        pc::dos::SetProgramPath(argv[0]);
        pc::ResetMachine();
        std::string error;
        text::VideoSettings video;
        if (!text::ReadVideoSettings(video, error)) {
            pc::Complain(error);
            return 2;
        }
        text::InstallVideo(video);
        if (!front::StartFrontEnd(front::TextScreen())) return 2;
        return helpfront::HelpMain(std::vector<std::string>(argv + 1, argv + argc));
    };
    auto after = [] {
        if (!helpfront::LaunchFailure.empty()) pc::Complain(helpfront::LaunchFailure);
    };
    return front::RunProgram(argc, argv, front::TextScreen(), run, after);
}
