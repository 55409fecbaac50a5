// lens in the web edition: the report in the page's console, on the machine
// image the page hands over in LENS_IMAGE or on the built-in default machine.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/lens.h"
#include "platform/front/web/page_program.h"
#include "platform/pc/dos.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/image.h"
#include "platform/pc/settings.h"

int main(int argc, char** argv) {
    pc::ResetMachine();
    pc::dos::SetProgramPath(argv[0]);
    std::unique_ptr<pc::FrontEnd> page = front::MakePageFront(front::PageOutput::Console);
    pc::SetFrontEnd(page.get());

    pc::image::MachineImage img;
    if (const std::string path = pc::settings::MachineImagePath(); !path.empty()) {
        std::string error;
        if (!pc::image::LoadFile(path, img, error)) {
            std::fprintf(stderr, "lens: %s\n", error.c_str());
            pc::SetFrontEnd(nullptr);
            return front::EndOnPage(1);
        }
    } else {
        img = memreport::imagegen::BuildMachine(memreport::imagegen::DefaultRecipe());
    }
    pc::image::Install(img);

    std::vector<std::string> args(argv + 1, argv + argc);
    int code = 0;
    try {
        code = memreport::RunLens(args);
    } catch (const pc::ExitRequest& e) {
        code = e.code;
    }
    pc::SetFrontEnd(nullptr);
    return front::EndOnPage(code);
}
