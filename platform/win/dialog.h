// The dialog manager: a dialog box's own state, running a modal dialog from
// its template, and painting a dialog with its controls (the layer draws
// dialogs itself).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/windows.h"

namespace win {

struct DialogTemplate;
struct Window;

struct DialogState {
    DLGPROC proc = nullptr;
    std::string templateName;
    bool ended = false;
    INT_PTR result = 0;
    int defId = IDOK;
    std::vector<uint32_t> saved;  // the pixels beneath, put back on closing
    RECT savedRect = {};
};

// Creates the dialog and its controls, runs it until EndDialog and destroys
// it; the result EndDialog was given, -1 when the dialog went away otherwise.
INT_PTR RunDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM param);
// Repaints a dialog and its controls.
void PaintDialog(Window& dlg);
// Repaints the dialog of a control (of a dialog: the dialog itself) when it
// is on the screen.
void RepaintDialogOf(Window& w);

}  // namespace win
