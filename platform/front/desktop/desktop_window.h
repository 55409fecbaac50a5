// The desktop window of the Windows layer: the Windows desktop full screen
// (or in a window with ZINE_WINDOWED=1), host keys, pointer and focus to the
// layer. The program names the window. A screen saver run as a display mode
// of the desktop's screen saver draws into a window of another process
// instead, with no input at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/front/desktop/x_window.h"
#include "platform/pc/front_end.h"
#include "platform/win/windows.h"

namespace front {

// The window of another process that a display mode draws into.
struct ForeignWindow {
    bool used = false;  // false: a window of our own
    // The X window; 0 for the one XSCREENSAVER_WINDOW names, else the root
    // window.
    uint64_t id = 0;
};

// A settings run's window: an ordinary top-level window just the size of
// its dialog, titled with the dialog's caption and placed by the window
// manager, instead of the desktop full screen.
struct DialogWindow {
    bool used = false;
    int width = 0, height = 0;
    std::string title;
};

class DesktopWindow : public pc::FrontEnd {
  public:
    // Opens the window titled `title` (or the dialog's window), or takes the
    // foreign one; width and height get the desktop's size.
    bool Open(const char* title, const ForeignWindow& into, const DialogWindow& dialog, int& width,
              int& height, std::string& error);
    ~DesktopWindow() override { Close(); }
    // Gives the screen back to the layer's own memory and shuts the window.
    void Close();
    void Poll() override;
    void Idle() override;
    void Present() override;
    uint64_t Millis() override;
    void Sleep(uint32_t ms) override;

  private:
    static constexpr uint64_t kPresentGapMs = 15;     // about 60 pictures a second at most
    static constexpr uint32_t kLongestWaitMs = 1000;  // with no timer, input wakes it

    void Quit();
    void Report(const XInput& in);

    XWindow x_;
    bool open_ = false;
    int width_ = 0, height_ = 0;  // the window's
    bool redrawAll_ = true;
    bool held_ = false;  // changes wait for the frame limit
    std::vector<RECT> changes_;
    std::vector<XRect> rects_;
    uint64_t lastPresent_ = 0;
    bool hadFocus_ = false;
    bool foreign_ = false;
    uint64_t lastWhole_ = 0;
};

}  // namespace front
