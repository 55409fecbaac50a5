// The table's rows for the Windows desktop, and the start of a Windows
// program on it.
#include "platform/front/start/start_desktop.h"

#include <string>

#include "platform/front/desktop/desktop_window.h"
#include "platform/front/desktop/ttf_face.h"
#include "platform/front/start/start_table.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/program_name.h"
#include "platform/win/host.h"

namespace front {

namespace {

// Open is given the request's own width and height, so the size it settles on travels back through
// `r` to RunWindowsProgram; a headless run leaves them at 640x480.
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

const FrontEndRow kRows[] = {
    {"window", MakeDesktop},  // the desktop window, or a display mode's window
    {"headless", MakeHeadless},
};

}  // namespace

// The count must match kRows: Start searches just that many rows, and RunProgram accepts just
// their names.
const ScreenFrontEnds& DesktopScreen() {
    static const ScreenFrontEnds s = {Screen::Desktop, kRows, 2};
    return s;
}

// Belongs inside the `run` given to RunProgram, which checks the settings beforehand and shuts the
// front end Start leaves in place.
int RunWindowsProgram(const char* title, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int), const DrawInto& into) {
    pc::ResetMachine();
    pc::dos::SetProgramPath(argv[0]);
    win::ShutInput(into.foreign);
    Request r;
    r.title = title;
    r.into = into;
    // Drawing into another process's window keeps `dialog` false, whatever the arguments ask for.
    if (!into.foreign)
        r.dialog =
            win::SaverSettingsShape(argc, argv, r.dialogWidth, r.dialogHeight, r.dialogTitle);
    // Has to precede win::RunProgram, which takes the size from `r`.
    if (!Start(DesktopScreen(), r)) return 2;
    std::string error;
    // A missing dialog face is reported but does not end the run.
    if (!InstallDialogFace(error)) pc::Complain(error);
    return win::RunProgram(argc, argv, r.width, r.height, winMain);
}

}  // namespace front
