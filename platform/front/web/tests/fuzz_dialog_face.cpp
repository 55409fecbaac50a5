// The dialog face file: any bytes are refused or give a face that lays text
// out without reading past what it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/front/web/atlas_face.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    front::AtlasFace face;
    std::string error;
    if (face.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        int dots = 0;
        face.Draw("Whirligram \xA9 AVAT", false, 0, 0, [&](int, int) { ++dots; });
        face.Width("Cancel", true);
    }
    return 0;
}
