// lens: the memory report, on the machine image named by LENS_IMAGE or on
// the built-in default machine.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/lens.h"
#include "platform/front/console/console.h"
#include "platform/front/headless/headless.h"
#include "platform/pc/dos.h"
#include "platform/pc/front_end.h"
#include "platform/pc/image.h"
#include "platform/pc/machine.h"
#include "platform/pc/settings.h"

// Prepares the emulated machine and then runs the report on it. Settings are checked and the
// machine reset first, then a headless or console front end is attached, and an image is loaded
// from the configured path or built from the default recipe. The image must be installed before
// RunLens, which reads the machine as it stands. The exit code is 2 when the headless front end
// fails to load, 1 when the image does, and otherwise what RunLens returns.
int main(int argc, char** argv) {
    pc::settings::RefuseBadValues(argv[0]);
    pc::ResetMachine();
    pc::dos::SetProgramPath(argv[0]);

    std::unique_ptr<pc::FrontEnd> front;
    if (front::ChooseFrontEnd(front::Purpose::Console) == "headless") {
        auto h = std::make_unique<front::HeadlessFront>();
        std::string error;
        if (!h->Load(error)) {
            std::fprintf(stderr, "lens: %s\n", error.c_str());
            return 2;
        }
        // A headless run has no console unless ZINE_CONSOLE=1 says so.
        h->SetConsole(pc::settings::HeadlessConsole());
        front = std::move(h);
    } else {
        front = std::make_unique<front::ConsoleFront>();
    }
    // Only a raw pointer is passed and front keeps ownership, so later returns detach it before
    // front is destroyed.
    pc::SetFrontEnd(front.get());

    pc::image::MachineImage img;
    const std::string path = pc::settings::MachineImagePath();
    if (!path.empty()) {
        std::string error;
        if (!pc::image::LoadFile(path, img, error)) {
            std::fprintf(stderr, "lens: %s\n", error.c_str());
            pc::SetFrontEnd(nullptr);
            return 1;
        }
    } else {
        img = memreport::imagegen::BuildMachine(memreport::imagegen::DefaultRecipe());
    }
    pc::image::Install(std::move(img));

    std::vector<std::string> args(argv + 1, argv + argc);
    int code = memreport::RunLens(args);
    pc::SetFrontEnd(nullptr);
    return code;
}
