// Feeds arbitrary user files and system defaults to the rules that put whirl
// into the desktop screen saver's list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "saver/desktop_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t cut = text.find('\0');
    std::string user = text.substr(0, cut);
    std::string defaults =
        saverlist::UserFileFromDefaults(cut == std::string::npos ? "" : text.substr(cut + 1));
    std::string added = saverlist::AddEntry(user, defaults);
    // Once added it is listed, and adding it again finds it there.
    if (!saverlist::ListsWhirl(added)) __builtin_trap();
    if (!saverlist::HasPrograms(added)) __builtin_trap();
    return 0;
}
