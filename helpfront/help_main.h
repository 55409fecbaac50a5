// The help front-end's main program: start-up, switches, the menu shell's
// settings, the version and usage outputs, the two help passes and the
// launch of the product.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpfront {

struct HelpSettingsRecord {
    bool MonoMode = false;
    bool SilentMode = false;
    bool NoMouse = false;
    bool FromShell = false;
    bool ShowVersion = false;
    bool ShowUsage = false;
    int16_t ProductMode = 0;
};
extern HelpSettingsRecord Settings;

// The cursor shape found at start, restored at every end.
extern uint16_t StartCursorShape;

// Runs the program with its arguments (without the program name) and
// returns its exit code: 0, or 255 after the error report.
int HelpMain(const std::vector<std::string>& args);

// The steps of the start-up, for tests.
void ParseSwitches(const std::vector<std::string>& args);
void ApplyShellSettings();
void ShowUsagePanel();
void DrawBackdrop();
void DrawHelpFrame();
void ProductLaunch();
// Why the product could not be started ("cannot start PATH: REASON"), or
// empty; main prints it on standard error once the screen is given back.
extern std::string LaunchFailure;

// Puts every piece of program-wide state back to its initial value.
void ResetHelpFront();

}  // namespace helpfront
