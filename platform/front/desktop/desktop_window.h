// The desktop window of the Windows layer: the Windows desktop full screen
// (or in a window with ZINE_WINDOWED=1), host keys, pointer and focus to the
// layer. The program names the window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/front_end.h"
#include "platform/win/windows.h"

struct SDL_Window;

namespace front {

class DesktopWindow : public pc::FrontEnd {
  public:
    // Opens the window titled `title`; width and height get the desktop's size.
    bool Open(const char* title, int& width, int& height, std::string& error);
    void Close();
    void Poll() override;
    void Idle() override;
    void Present() override;
    uint64_t Millis() override;
    void Sleep(uint32_t ms) override;

  private:
    SDL_Window* window_ = nullptr;
    int width_ = 0, height_ = 0;
    bool redrawAll_ = true;
    uint64_t lastPresent_ = 0;
    bool hadFocus_ = false;
    int cursorShown_ = -1;
};

// Runs a Windows program under the front end ZINE_FRONTEND picks: headless
// (the automation script, 640x480 unless ZINE_SCREEN says otherwise) or sdl
// (the desktop window, titled `title`).
int RunWindowsProgram(const char* title, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int));

}  // namespace front
