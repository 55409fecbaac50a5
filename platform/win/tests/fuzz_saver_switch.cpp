// Feeds arbitrary command lines to the screen saver's switch reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/saver_switch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    win::SaverSwitch sw = win::ParseSaverSwitch(text.c_str());
    // A preview always names its window; only "/c" asks for an owner.
    if (sw.mode == win::StartMode::Preview && !sw.hasWindow) __builtin_trap();
    if (sw.owned && sw.mode != win::StartMode::Configure) __builtin_trap();
    return 0;
}
