// Program start on the host: the resource bundle, the desktop and WinMain.
#include <cstdio>
#include <string>

#include "platform/pc/program_name.h"
#include "platform/win/host.h"
#include "platform/win/saver_switch.h"
#include "platform/win/scrnsave.h"

namespace win {

// Loads the program's resources once, then starts the desktop and hands control to winMain; a
// failed load ends the run with 1 before the desktop starts.
bool LoadProgramResources(std::string& error) {
    static bool loaded = false;
    if (loaded) return true;
    // Stays false after a failure, so a later call tries again.
    loaded =
        LoadResourceBundle(kProgramResources, kProgramResourceCount, kProgramResourceScript, error);
    return loaded;
}

// The front ends ask this before the desktop exists: the settings run shows
// its dialog in a window just that size.
bool SaverSettingsShape(int argc, char** argv, int& width, int& height, std::string& caption) {
    std::string cmd;
    for (int i = 1; i < argc; ++i) cmd += std::string(i > 1 ? " " : "") + argv[i];
    if (ParseSaverSwitch(cmd.c_str()).mode == StartMode::Run) return false;
    std::string error;
    return LoadProgramResources(error) &&
           DialogShape(MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), width, height, caption);
}

int RunProgram(int argc, char** argv, int width, int height,
               int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int)) {
    std::string error;
    if (!LoadProgramResources(error)) {
        pc::Complain(error);
        return 1;
    }
    std::string cmd;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmd += ' ';
        cmd += argv[i];
    }
    StartDesktop(width, height);
    static int module = 0;
    return winMain(reinterpret_cast<HINSTANCE>(&module), nullptr, cmd.data(), SW_SHOWNORMAL);
}

}  // namespace win
