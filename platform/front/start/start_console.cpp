// The table's rows for a report on standard output.
#include "platform/front/console/console.h"
#include "platform/front/start/start_table.h"

namespace front {

namespace {

std::unique_ptr<pc::FrontEnd> MakeConsole(Request&) {
    return std::make_unique<ConsoleFront>();
}

const FrontEndRow kRows[] = {
    {"terminal", MakeConsole},  // standard output, with keys from the terminal
    {"headless", MakeHeadless},
};

}  // namespace

const ScreenFrontEnds& ConsoleScreen() {
    static const ScreenFrontEnds s = {Screen::Console, kRows, 2};
    return s;
}

}  // namespace front
