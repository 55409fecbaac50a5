// The start of every program, and the headless front end that serves every
// screen; the other rows of the table are in start_pixels.cpp,
// start_text.cpp, start_console.cpp and start_desktop.cpp.
#include "platform/front/start/start.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/front/headless/headless.h"
#include "platform/front/start/run_end.h"
#include "platform/front/start/start_table.h"
#include "platform/pc/program_name.h"
#include "platform/pc/settings.h"

namespace front {

namespace {

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

std::vector<std::string> Usable(const ScreenFrontEnds& screen) {
    std::vector<std::string> names;
    for (int i = 0; i < screen.count; ++i) names.push_back(screen.rows[i].name);
    return names;
}

// The name of the front end to use: ZINE_FRONTEND when set, else a window
// for a graphics program with a display, the terminal for a text one, and
// headless otherwise.
std::string Chosen(Screen screen) {
    if (std::string f = pc::settings::FrontEndName(); !f.empty()) return f;
    if (screen == Screen::Text || screen == Screen::Console) return "terminal";
    return HaveDisplay() ? "window" : "headless";
}

std::unique_ptr<pc::FrontEnd> theFront;

}  // namespace

std::unique_ptr<pc::FrontEnd> MakeHeadless(Request& r) {
    const bool graphics = r.screen == Screen::Pixels || r.screen == Screen::Desktop;
    // A window's program run headless needs a script to play the user, or
    // the run would only end with the script's status.
    if (graphics && pc::settings::ScriptPath().empty()) {
        if (pc::settings::FrontEndName().empty())
            pc::Complain("no display to show the window on; set DISPLAY to the X display");
        else
            pc::Complain("ZINE_FRONTEND=headless wants an automation script in ZINE_SCRIPT");
        return nullptr;
    }
    auto h = std::make_unique<HeadlessFront>();
    std::string error;
    if (!h->Load(error)) {
        pc::Complain(error);
        return nullptr;
    }
    // A headless report has no console unless ZINE_CONSOLE=1 says so.
    if (r.screen == Screen::Console) h->SetConsole(pc::settings::HeadlessConsole());
    return h;
}

pc::FrontEnd* Start(const ScreenFrontEnds& screen, Request& r) {
    r.screen = screen.screen;
    const std::string name = Chosen(r.screen);
    for (int i = 0; i < screen.count; ++i) {
        if (name != screen.rows[i].name) continue;
        theFront = screen.rows[i].make(r);
        pc::SetFrontEnd(theFront.get());
        return theFront.get();
    }
    return nullptr;  // RunProgram refused the name already
}

int RunProgram(int argc, char** argv, const ScreenFrontEnds& screen,
               const std::function<int()>& run, const std::function<void()>& after) {
    if (!pc::settings::RefuseBadValues(argc > 0 ? argv[0] : "", Usable(screen))) return 2;
    return RunToTheEnd(run, theFront, after);
}

pc::FrontEnd* StartFrontEnd(const ScreenFrontEnds& screen, const char* title) {
    Request r;
    r.title = title;
    return Start(screen, r);
}

void WatchUnsavedWork(const uint8_t*) {}

}  // namespace front
