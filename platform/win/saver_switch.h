// The screen saver's command line, as the system passes it: which run is
// wanted and the window number that may follow the switch. Plain C++, so the
// rules are tested and fuzzed on any host.
#pragma once

#include <cstdint>

namespace win {

enum class StartMode { Run, Configure, Preview };

struct SaverSwitch {
    StartMode mode = StartMode::Configure;
    bool owned = false;      // "/c": the dialog gets an owner
    bool hasWindow = false;  // a window number followed the switch
    uint64_t window = 0;     // the owner for Configure, the parent for Preview
};

// "/s", "-s" or "s" (either case) runs the saver; "/c" configures it owned by
// the window whose number follows (":1234" or " 1234"), or else by the active
// one; "/p 1234" draws a preview
// into window 1234. Anything else, and "/p" without a number, configures
// without an owner.
SaverSwitch ParseSaverSwitch(const char* text);

}  // namespace win
