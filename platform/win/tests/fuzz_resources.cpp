// Resource scripts and icon files: the reader must refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    win::Icon icon;
    std::string error;
    win::ReadIco(bytes, icon, error);
    // the same bytes as a script that may include itself once, and as its icon
    int opened = 0;
    auto open = [&](const std::string&, std::string& out) {
        if (opened++ > 2) return false;
        out = bytes;
        return true;
    };
    win::Resources res;
    win::ParseRc(bytes, open, res, error);
    return 0;
}
