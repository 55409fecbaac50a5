// The web edition's start of every program: one front end, the page, for
// every screen (ZINE_FRONTEND is not read on the page), and the page told
// when the run is over.
#include <memory>

#include "platform/front/start/run_end.h"
#include "platform/front/start/start.h"
#include "platform/front/start/start_desktop.h"
#include "platform/front/web/page_bridge.h"
#include "platform/front/web/page_program.h"
#include "platform/pc/settings.h"

namespace front {

namespace {
std::unique_ptr<pc::FrontEnd> theFront;

const ScreenFrontEnds kPixels = {Screen::Pixels, nullptr, 0};
const ScreenFrontEnds kText = {Screen::Text, nullptr, 0};
const ScreenFrontEnds kConsole = {Screen::Console, nullptr, 0};
const ScreenFrontEnds kDesktop = {Screen::Desktop, nullptr, 0};
}  // namespace

const ScreenFrontEnds& PixelsScreen() {
    return kPixels;
}
const ScreenFrontEnds& TextScreen() {
    return kText;
}
const ScreenFrontEnds& ConsoleScreen() {
    return kConsole;
}
const ScreenFrontEnds& DesktopScreen() {
    return kDesktop;
}

int RunProgram(int argc, char** argv, const ScreenFrontEnds&, const std::function<int()>& run,
               const std::function<void()>& after) {
    if (!pc::settings::RefuseBadValues(argc > 0 ? argv[0] : "")) return EndOnPage(2);
    return EndOnPage(RunToTheEnd(run, theFront, after));
}

pc::FrontEnd* StartFrontEnd(const ScreenFrontEnds& screen, const char*) {
    theFront =
        MakePageFront(screen.screen == Screen::Pixels ? PageOutput::Picture : PageOutput::Console);
    pc::SetFrontEnd(theFront.get());
    return theFront.get();
}

void WatchUnsavedWork(const uint8_t* flag) {
    zine_page_watch_unsaved(flag);
}

int RunWindowsProgram(const char*, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int), const DrawInto&) {
    return RunWindowsProgramOnPage(argc, argv, winMain);
}

}  // namespace front
