// Inside the start: the table's maker, shared by the two files of the
// start (a Windows program's start is apart, so only the saver links the
// Windows layer's run).
#pragma once

#include <string>

#include "platform/front/start/start.h"

namespace front {

// What a front end is made for; the desktop's size comes back in it.
struct Request {
    Screen screen = Screen::Pixels;
    const char* title = "";
    DrawInto into;
    // A screen saver's settings run: its dialog in a window of its own.
    bool dialog = false;
    int dialogWidth = 0, dialogHeight = 0;
    std::string dialogTitle;
    int width = 640, height = 480;
};

// Makes the front end ZINE_FRONTEND (or the usual choice) names for
// r.screen and puts it in place until RunProgram ends; null, after its line
// on standard error, when there is none.
pc::FrontEnd* Start(Request& r);

}  // namespace front
