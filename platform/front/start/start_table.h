// Inside the start: a row of the table of front ends and what its maker is
// given, shared by the table's files.
#pragma once

#include <memory>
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

// A row: the ZINE_FRONTEND name and how the front end is made for the
// screen of the row's list. A maker says why on standard error when it
// gives null.
struct FrontEndRow {
    const char* name;
    std::unique_ptr<pc::FrontEnd> (*make)(Request& r);
};

// The headless front end, which serves every screen.
std::unique_ptr<pc::FrontEnd> MakeHeadless(Request& r);

// Makes the front end ZINE_FRONTEND (or the usual choice) names from
// `screen`'s rows and puts it in place until RunProgram ends; null, after
// its line on standard error, when there is none.
pc::FrontEnd* Start(const ScreenFrontEnds& screen, Request& r);

}  // namespace front
