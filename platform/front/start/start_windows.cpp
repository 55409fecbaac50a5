// The start of a Windows program (the saver): the desktop front end, the
// dialog face, and the Windows layer's run.
#include <string>

#include "platform/front/desktop/ttf_face.h"
#include "platform/front/start/start.h"
#include "platform/front/start/start_table.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/program_name.h"
#include "platform/win/host.h"

namespace front {

int RunWindowsProgram(const char* title, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int), const DrawInto& into) {
    pc::ResetMachine();
    pc::dos::SetProgramPath(argv[0]);
    win::ShutInput(into.foreign);
    Request r;
    r.screen = Screen::Desktop;
    r.title = title;
    r.into = into;
    if (!into.foreign)
        r.dialog =
            win::SaverSettingsShape(argc, argv, r.dialogWidth, r.dialogHeight, r.dialogTitle);
    if (!Start(r)) return 2;
    std::string error;
    if (!InstallDialogFace(error)) pc::Complain(error);
    return win::RunProgram(argc, argv, r.width, r.height, winMain);
}

}  // namespace front
