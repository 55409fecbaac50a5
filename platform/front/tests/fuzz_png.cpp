// Any bytes as a PNG: decoded or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/front/common/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    front::Picture picture;
    std::string error;
    if (front::DecodePng(std::string(reinterpret_cast<const char*>(data), size), picture, error) &&
        picture.rgb.size() != size_t(picture.width) * size_t(picture.height))
        __builtin_trap();
    return 0;
}
