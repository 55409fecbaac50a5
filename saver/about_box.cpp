// The About box: OK, and the invisible spot over the icon (also Alt+V) that
// shows and hides the revision text.
#include "saver/whirl.h"

namespace saver {

bool RevisionShown = false;

INT_PTR CALLBACK ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDOK:
                case IDCANCEL:
                    EndDialog(dlg, LOWORD(wp));
                    return TRUE;
                case IDC_ABOUTICON:
                case IDC_VERSIONSPOT:
                    // The flag outlives the box, so a reopened box starts out
                    // of step with it; kept as the original had it.
                    RevisionShown = !RevisionShown;
                    ShowWindow(GetDlgItem(dlg, IDC_REVISION), RevisionShown ? SW_SHOW : SW_HIDE);
                    return FALSE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;  // the spot over the icon is never painted
    }
}

}  // namespace saver
