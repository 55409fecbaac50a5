// The pixel-screen window: the 320x200 graphics screen in an SDL2 window,
// host keys and gamepads as BIOS key codes, the pointer as the mouse
// driver's, the speaker as a square wave. The start's table of front ends
// (platform/front/start) makes it when there is a display (ZINE_FRONTEND
// "window"), named by the program.
#pragma once

#include <memory>
#include <string>

#include "platform/pc/front_end.h"

namespace front {

// Opens the window titled `title` and returns its front end. Without a
// display (or when SDL cannot make a window) it returns null and says why
// in `error`; the caller prints its own line. A missing audio device only
// silences the speaker.
//
// Closing the window presses Esc, so the program asks its own Quit question
// and saves what it has to; closing it a second time ends the run at once
// by throwing pc::ExitRequest{0}.
std::unique_ptr<pc::FrontEnd> MakePixelWindow(const char* title, std::string& error);
// The same, printing "no window: <reason>" on standard error on failure.
std::unique_ptr<pc::FrontEnd> MakePixelWindow(const char* title);

}  // namespace front
