// lens-imagegen: writes one of the generated machines as an image file.
//   lens-imagegen NAME FILE    lens-imagegen --list
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "memreport/imagegen/machine_builder.h"
#include "platform/pc/dos.h"

// Exit codes: 0 when done, 1 when the image cannot be built or written, 2 for wrong usage or an
// unknown name.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& m : memreport::imagegen::Machines())
            std::printf("%-16s %s\n", m.name, m.what);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: lens-imagegen NAME FILE | --list\n");
        return 2;
    }
    for (const auto& m : memreport::imagegen::Machines()) {
        // The std::string makes this a comparison of text, not of two pointers.
        if (m.name != std::string(argv[1])) continue;
        try {
            // The recipe is made for the chosen machine only. BuildMachine throws when it does not
            // fit, for example when blocks run past their area, and that happens before the output
            // file is touched.
            std::string bytes = pc::image::Serialize(memreport::imagegen::BuildMachine(m.recipe()));
            if (pc::dos::WriteFile(argv[2], bytes) != pc::dos::ErrOk) {
                std::fprintf(stderr, "lens-imagegen: cannot write %s\n", argv[2]);
                return 1;
            }
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "lens-imagegen: %s: %s\n", argv[1], e.what());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "lens-imagegen: no machine named %s (see --list)\n", argv[1]);
    return 2;
}
