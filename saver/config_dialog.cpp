// The configuration dialog (2003): the module, speed and pause lists, the
// password switch with its Set Password button, OK, Cancel and About.
#include "saver/whirl.h"

namespace saver {

namespace {

// Filled in at WM_INITDIALOG, and used to put the focus on OK after the password dialog.
HWND OkButton = nullptr;
DLGPROC AboutProc = nullptr;

// The strings must have consecutive ids starting at firstString. Settings count from 1 but list
// entries from 0, so a selected value of 3 picks entry 2; a value of 0 becomes -1, which leaves
// the list without a selection.
void FillList(HWND dlg, int list, UINT firstString, int count, int16_t selected) {
    char text[32];
    for (int i = 0; i < count; ++i) {
        LoadString(hMainInstance, firstString + UINT(i), text, sizeof text);
        SendDlgItemMessage(dlg, list, CB_ADDSTRING, 0, (LPARAM)text);
    }
    SendDlgItemMessage(dlg, list, CB_SETCURSEL, WPARAM(selected - 1), 0);
}

// The entry chosen in a list, counted from 1; `none` when nothing is chosen.
int16_t ListChoice(HWND dlg, int list, int16_t none) {
    // The reverse of FillList's shift: entry 0 is returned as 1. CB_ERR has to be caught first, or
    // it would come out as 0, which is outside the settings' range.
    LRESULT sel = SendDlgItemMessage(dlg, list, CB_GETCURSEL, 0, 0);
    return sel == CB_ERR ? none : int16_t(sel + 1);
}

}  // namespace

}  // namespace saver

using namespace saver;

INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            LoadLibraryStrings();
            // Must come before the lists are filled and the box is checked, since they all take
            // their state from Settings.
            ReadSettings();
            AboutProc = MakeProcInstance(ABOUTDLGPROC, hMainInstance);
            FillList(dlg, IDC_MODULE, IDS_MODULEFIRST, 5, Settings.ModuleIndex);
            FillList(dlg, IDC_SPEED, IDS_SPEEDFIRST, kSpeeds, Settings.Speed);
            FillList(dlg, IDC_PAUSE, IDS_PAUSEFIRST, kPauses, Settings.PauseTime);
            CheckDlgButton(dlg, IDC_PWPROTECTED,
                           Settings.PWProtected ? BST_CHECKED : BST_UNCHECKED);
            EnableWindow(GetDlgItem(dlg, IDC_SETPASSWORD), Settings.PWProtected != 0);
            OkButton = GetDlgItem(dlg, IDOK);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDOK:
                    Settings.PWProtected = int16_t(IsDlgButtonChecked(dlg, IDC_PWPROTECTED));
                    Settings.ModuleIndex = ListChoice(dlg, IDC_MODULE, 5);
                    Settings.Speed = ListChoice(dlg, IDC_SPEED, 5);
                    Settings.PauseTime = ListChoice(dlg, IDC_PAUSE, 4);
                    // A result of 0 means the settings were written; anything else is the error
                    // code that the report receives.
                    if (DWORD error = WriteSettings()) {
                        // The dialog stays open: nothing it shows was stored.
                        ReportProfileWriteFailure(dlg, SaverName, "The settings", nullptr, error);
                        return TRUE;
                    }
                    // This result is what the dialog's opener gets back: TRUE after the settings
                    // were stored, FALSE after Cancel.
                    EndDialog(dlg, TRUE);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dlg, FALSE);
                    return TRUE;
                case IDC_PWPROTECTED:
                    // The program flips the switch itself: Settings holds the new state, and the
                    // check mark and the Set Password button are then set from it. Any nonzero
                    // value turns to 0, and 0 to 1. All three must change together to stay in
                    // step.
                    Settings.PWProtected = Settings.PWProtected ? 0 : 1;
                    CheckDlgButton(dlg, IDC_PWPROTECTED,
                                   Settings.PWProtected ? BST_CHECKED : BST_UNCHECKED);
                    EnableWindow(GetDlgItem(dlg, IDC_SETPASSWORD), Settings.PWProtected != 0);
                    return TRUE;
                case IDC_SETPASSWORD:
                    // Runs until the password dialog is closed, so the focus moves to OK only
                    // afterwards.
                    DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_CHANGEPASSWORD), dlg,
                              DLGCHANGEPASSWORD);
                    SetFocus(OkButton);
                    return TRUE;
                case IDC_ABOUT:
                    // This template is found by name, the password one by number; the name here
                    // must match the resource.
                    DialogBox(hMainInstance, "AboutBox", dlg, AboutProc);
                    return TRUE;
                case IDC_HELPBUTTON:
                    return TRUE;  // hidden, and does nothing
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

// The dialog needs no window classes of its own.
BOOL WINAPI REGISTERDIALOGCLASSES(HANDLE) {
    return TRUE;
}
