// The table's rows for the text screen.
#include "platform/front/start/start_table.h"
#include "platform/front/terminal/terminal.h"

namespace front {

namespace {

std::unique_ptr<pc::FrontEnd> MakeTerminal(Request&) {
    return std::make_unique<TerminalFront>();
}

const FrontEndRow kRows[] = {
    {"terminal", MakeTerminal},  // the text screen in the terminal, through curses
    {"headless", MakeHeadless},
};

}  // namespace

const ScreenFrontEnds& TextScreen() {
    static const ScreenFrontEnds s = {Screen::Text, kRows, 2};
    return s;
}

}  // namespace front
