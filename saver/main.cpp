// whirl: the Whirligram screen saver on the host. "/s" runs it, anything
// else opens its settings, as Windows starts a saver.
//
// Started as a display mode of the desktop's screen saver, with "-root" (the
// window XSCREENSAVER_WINDOW names, else the root window) or "-window-id ID"
// (the settings' preview), it runs as "/s" drawn into that window until it is
// killed, with no input. "-module", "-speed" and "-pause" then stand in for
// the settings in control.ini for that run. Each switch may have one dash or
// two, as the screen saver writes them. "--xscreensaver-add" alone puts the
// saver into the user's list of that screen saver. In the web edition it
// runs on the page's desktop.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/front/start/start_desktop.h"
#include "platform/pc/program_name.h"
#include "platform/win/profile.h"
#include "platform/win/scrnsave.h"
#include "saver/desktop_list.h"

namespace {

// The display mode's settings: each a key of the saver's section of
// control.ini (whirl.rc names them) with its range.
struct ModeSetting {
    const char* name;
    const char* key;
    int low, high;
};
const ModeSetting kModeSettings[] = {
    {"module", "ModuleIndex", 1, 5},
    {"speed", "Speed", 1, 5},
    {"pause", "PauseTime", 1, 6},
};
constexpr const char* kIniFile = "control.ini";
constexpr const char* kSaverSection = "ScreenSaver.Whirligram";

bool Fail(const std::string& message) {
    pc::Complain(message);
    return false;
}

// A display-mode switch without its dashes, or "".
std::string ModeSwitch(const std::string& arg) {
    std::string name = arg.rfind("--", 0) == 0  ? arg.substr(2)
                       : arg.rfind('-', 0) == 0 ? arg.substr(1)
                                                : "";
    if (name == "root" || name == "window-id") return name;
    for (const ModeSetting& s : kModeSettings)
        if (name == s.name) return name;
    return "";
}

// Reads the display-mode switches into `into` (left unused when there are
// none, for a run as Windows starts a saver). False, with the reason on
// standard error, for a bad one.
bool ReadModeSwitches(int argc, char** argv, front::DrawInto& into) {
    bool any = false;
    for (int i = 1; i < argc; ++i) any = any || !ModeSwitch(argv[i]).empty();
    if (!any) return true;
    std::vector<std::pair<const ModeSetting*, std::string>> values;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i], name = ModeSwitch(a);
        if (name.empty()) return Fail("unknown switch " + a);
        if (name == "root") {
            into.foreign = true;
            continue;
        }
        if (i + 1 >= argc) return Fail(a + " wants a value");
        const std::string value = argv[++i];
        char* end = nullptr;
        unsigned long long n = std::strtoull(value.c_str(), &end, 0);
        if (value.empty() || *end) return Fail(a + " wants a number, not \"" + value + "\"");
        if (name == "window-id") {
            if (n == 0) return Fail(a + " wants a window, not 0");
            into = {true, uint64_t(n)};
            continue;
        }
        for (const ModeSetting& s : kModeSettings) {
            if (name != s.name) continue;
            if (n < unsigned(s.low) || n > unsigned(s.high))
                return Fail(a + " must be from " + std::to_string(s.low) + " to " +
                            std::to_string(s.high) + ", not " + value);
            values.push_back({&s, std::to_string(n)});
        }
    }
    if (!into.foreign) return Fail("-module, -speed and -pause go with -root or -window-id");
    for (const auto& [s, value] : values)
        win::OverrideProfileValue(kIniFile, kSaverSection, s->key, value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return front::RunProgram(argc, argv, front::DesktopScreen(), [&] {
        if (argc == 2 && (std::string(argv[1]) == "--xscreensaver-add" ||
                          std::string(argv[1]) == "-xscreensaver-add"))
            return saverlist::AddToDesktopList();
        front::DrawInto into;
        if (!ReadModeSwitches(argc, argv, into)) return 2;
        if (!into.foreign) return front::RunWindowsProgram("Whirligram", argc, argv, WinMain);
        char run[] = "/s";
        char* saverArgv[] = {argv[0], run, nullptr};
        return front::RunWindowsProgram("Whirligram", 2, saverArgv, WinMain, into);
    });
}
