// The native build's table of front ends, and the start of every program.
#include "platform/front/start/start.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/front/console/console.h"
#include "platform/front/desktop/desktop_window.h"
#include "platform/front/headless/headless.h"
#include "platform/front/start/start_table.h"
#include "platform/front/terminal/terminal.h"
#include "platform/front/window/pixel_window.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/program_name.h"
#include "platform/pc/settings.h"

namespace front {

namespace {

using Maker = std::unique_ptr<pc::FrontEnd> (*)(Request& r);

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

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

std::unique_ptr<pc::FrontEnd> MakeWindow(Request& r) {
    std::string error;
    auto w = MakePixelWindow(r.title, error);
    if (!w) pc::Complain("no window: " + error);
    return w;
}

std::unique_ptr<pc::FrontEnd> MakeDesktop(Request& r) {
    const DialogWindow dialog = {r.dialog, r.dialogWidth, r.dialogHeight, r.dialogTitle};
    auto w = std::make_unique<DesktopWindow>();
    std::string error;
    if (!w->Open(r.title, {r.into.foreign, r.into.window}, dialog, r.width, r.height, error)) {
        pc::Complain(error);
        return nullptr;
    }
    return w;
}

std::unique_ptr<pc::FrontEnd> MakeTerminal(Request&) {
    return std::make_unique<TerminalFront>();
}

std::unique_ptr<pc::FrontEnd> MakeConsole(Request&) {
    return std::make_unique<ConsoleFront>();
}

// Every front end: its ZINE_FRONTEND name, the screen it serves, how it is
// made. A name may serve several screens, each its own way.
struct FrontEndKind {
    const char* name;
    Screen screen;
    Maker make;
};
const FrontEndKind kFrontEnds[] = {
    {"window", Screen::Pixels, MakeWindow},      // the pixel-screen window
    {"window", Screen::Desktop, MakeDesktop},    // the Windows desktop's window
    {"terminal", Screen::Text, MakeTerminal},    // the text screen in the terminal
    {"terminal", Screen::Console, MakeConsole},  // standard output, paused on a tty
    {"headless", Screen::Pixels, MakeHeadless},  // no screen: the script plays the user
    {"headless", Screen::Desktop, MakeHeadless}, {"headless", Screen::Text, MakeHeadless},
    {"headless", Screen::Console, MakeHeadless},
};

std::vector<std::string> Usable(Screen screen) {
    std::vector<std::string> names;
    for (const FrontEndKind& k : kFrontEnds)
        if (k.screen == screen) names.push_back(k.name);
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

pc::FrontEnd* Start(Request& r) {
    const std::string name = Chosen(r.screen);
    for (const FrontEndKind& k : kFrontEnds) {
        if (k.screen != r.screen || name != k.name) continue;
        theFront = k.make(r);
        pc::SetFrontEnd(theFront.get());
        return theFront.get();
    }
    return nullptr;  // RunProgram refused the name already
}

int RunProgram(int argc, char** argv, Screen screen, const std::function<int()>& run,
               const std::function<void()>& after) {
    if (!pc::settings::RefuseBadValues(argc > 0 ? argv[0] : "", Usable(screen))) return 2;
    int code = 0;
    try {
        code = run();
    } catch (const pc::ExitRequest& e) {
        code = e.code;
    }
    std::fflush(stdout);
    pc::SetFrontEnd(nullptr);
    theFront.reset();
    if (after) after();
    return code;
}

pc::FrontEnd* StartFrontEnd(Screen screen, const char* title) {
    Request r;
    r.screen = screen;
    r.title = title;
    return Start(r);
}

}  // namespace front
