// The table's rows for the pixel screen.
#include <string>

#include "platform/front/start/start_table.h"
#include "platform/front/window/pixel_window.h"
#include "platform/pc/program_name.h"

namespace front {

namespace {

std::unique_ptr<pc::FrontEnd> MakeWindow(Request& r) {
    std::string error;
    auto w = MakePixelWindow(r.title, error);
    if (!w) pc::Complain("no window: " + error);
    return w;
}

const FrontEndRow kRows[] = {
    {"window", MakeWindow},  // the pixel-screen window
    {"headless", MakeHeadless},
};

}  // namespace

const ScreenFrontEnds& PixelsScreen() {
    static const ScreenFrontEnds s = {Screen::Pixels, kRows, 2};
    return s;
}

}  // namespace front
