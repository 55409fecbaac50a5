// whirl: the Whirligram screen saver on the host. "/s" runs it, anything
// else opens its settings.
#include "platform/front/sdl/saver/sdl_front.h"
#include "platform/win/scrnsave.h"

int main(int argc, char** argv) { return front::RunWindowsProgram(argc, argv, WinMain); }
