// whirl: the Whirligram screen saver on the host. "/s" runs it, anything
// else opens its settings.
#include "platform/front/desktop/desktop_window.h"
#include "platform/pc/settings.h"
#include "platform/win/scrnsave.h"

int main(int argc, char** argv) {
    pc::settings::RefuseBadValues(argv[0]);
    return front::RunWindowsProgram("Whirligram", argc, argv, WinMain);
}
