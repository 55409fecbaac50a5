// Inside the start: the table's maker, shared by the two files of the
// start (a Windows program's start is apart, so only the saver links the
// Windows layer's run).
#pragma once

#include "platform/front/start/start.h"

namespace front {

// What a front end is made for; the desktop's size comes back in it.
struct Request {
    Screen screen;
    const char* title;
    DrawInto into;
    int width = 640, height = 480;
};

// Makes the front end ZINE_FRONTEND (or the usual choice) names for
// r.screen and puts it in place until RunProgram ends; null, after its line
// on standard error, when there is none.
pc::FrontEnd* Start(Request& r);

}  // namespace front
