// lens: the memory report, on the machine image named by LENS_IMAGE or on
// the built-in default machine; in the web edition, in the page's console
// on the image the page hands over.
#include <string>
#include <utility>
#include <vector>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/lens.h"
#include "platform/front/start/start.h"
#include "platform/pc/dos.h"
#include "platform/pc/image.h"
#include "platform/pc/machine.h"
#include "platform/pc/program_name.h"
#include "platform/pc/settings.h"

int main(int argc, char** argv) {
    return front::RunProgram(argc, argv, front::ConsoleScreen(), [&] {
        pc::ResetMachine();
        pc::dos::SetProgramPath(argv[0]);
        if (!front::StartFrontEnd(front::ConsoleScreen())) return 2;
        pc::image::MachineImage img;
        if (const std::string path = pc::settings::MachineImagePath(); !path.empty()) {
            std::string error;
            if (!pc::image::LoadFile(path, img, error)) {
                pc::Complain(error);
                return 1;
            }
        } else {
            img = memreport::imagegen::BuildMachine(memreport::imagegen::DefaultRecipe());
        }
        pc::image::Install(std::move(img));
        return memreport::RunLens(std::vector<std::string>(argv + 1, argv + argc));
    });
}
