// The screen-saver library: start-up and command line, the full-screen saver
// window, the default saver procedure that ends it, and the password dialogs.
// Written against the Windows API alone.
#include "platform/win/scrnsave.h"

#include <cstdlib>
#include <string>

#include "platform/win/password_hash.h"
#include "platform/win/saver_switch.h"

HINSTANCE hMainInstance = nullptr;
HWND hMainWindow = nullptr;
char IsPasswordKey[22] = "";
char IniFileName[13] = "";
char PasswordSection[22] = "";
char PasswordKey[16] = "";
char DifferentPasswordText[255] = "";
char ChangePasswordCaption[30] = "";
char BadOldPasswordText[255] = "";
char NoHelpMemoryText[255] = "";
char HelpFileName[13] = "";
char SaverSection[40] = "";

namespace {

const char kSaverClass[] = "WindowsScreenSaverClass";
constexpr int kPasswordLength = 64;
constexpr int kMoveAllowance = 3;  // pixels of pointer travel that do not end the saver

// Where the pointer was first seen, and whether the saver is asking for
// the password (input meanwhile goes to the prompt).
bool g_haveFirst = false;
POINT g_first = {0, 0};
bool g_asking = false;
bool g_ending = false;  // DestroyWindow may bring news of lost activation

enum { PromptCancelled = 0, PromptRight = 1, PromptWrong = 2 };

std::string StoredPassword() {
    char buf[256];
    GetPrivateProfileString(PasswordSection, PasswordKey, "", buf, sizeof buf, IniFileName);
    return buf;
}

std::string ItemText(HWND dlg, int id) {
    char buf[kPasswordLength + 2];
    GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

INT_PTR CALLBACK EnterPasswordProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowText(dlg, SaverName);
            SendDlgItemMessage(dlg, IDC_PASSWORD, EM_LIMITTEXT, kPasswordLength, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK) {
                bool right = saverpw::CheckPassword(ItemText(dlg, IDC_PASSWORD), StoredPassword());
                EndDialog(dlg, right ? PromptRight : PromptWrong);
                return TRUE;
            }
            if (LOWORD(wp) == IDCANCEL) {
                EndDialog(dlg, PromptCancelled);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK BadPasswordProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetWindowText(dlg, SaverName);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dlg, TRUE);
        return TRUE;
    }
    return FALSE;
}

// Asks for the password; true when the saver may end.
bool PasswordAccepted(HWND hwnd) {
    ShowCursor(TRUE);
    INT_PTR r = DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_ENTERPASSWORD), hwnd, EnterPasswordProc);
    if (r == PromptWrong) DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_BADPASSWORD), hwnd, BadPasswordProc);
    ShowCursor(FALSE);
    return r == PromptRight;
}

void EndSaver(HWND hwnd) {
    if (g_asking || g_ending) return;
    if (GetPrivateProfileInt(SaverSection, IsPasswordKey, 0, IniFileName) != 0) {
        g_asking = true;
        bool ok = PasswordAccepted(hwnd);
        g_asking = false;
        if (!ok) {
            g_haveFirst = false;  // the pointer starts afresh from where it is now
            return;
        }
    }
    g_ending = true;
    DestroyWindow(hwnd);
}

int RunSaver(HINSTANCE inst) {
    WNDCLASS wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = SCREENSAVERPROC;
    wc.hInstance = inst;
    wc.hIcon = LoadIcon(inst, MAKEINTRESOURCE(ID_APP));
    wc.hCursor = nullptr;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = kSaverClass;
    if (!RegisterClass(&wc)) return 1;
    g_haveFirst = false;
    g_asking = false;
    g_ending = false;
    hMainWindow = CreateWindowEx(WS_EX_TOPMOST, kSaverClass, SaverName, WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                 inst, nullptr);
    if (!hMainWindow) return 1;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    hMainWindow = nullptr;
    return int(msg.wParam);
}

}  // namespace

LRESULT WINAPI DefaultSaverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            ShowCursor(FALSE);
            break;
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return TRUE;
        case WM_MOUSEMOVE: {
            POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
            if (!g_haveFirst) {
                g_first = p;
                g_haveFirst = true;
            } else if (std::abs(int(p.x - g_first.x)) + std::abs(int(p.y - g_first.y)) > kMoveAllowance) {
                EndSaver(hwnd);
            }
            return 0;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            EndSaver(hwnd);
            return 0;
        case WM_ACTIVATEAPP:
            if (!wp) EndSaver(hwnd);
            return 0;
        case WM_DESTROY:
            ShowCursor(TRUE);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowText(dlg, ChangePasswordCaption);
            for (int id : {IDC_OLDPASSWORD, IDC_NEWPASSWORD, IDC_RETYPEPASSWORD})
                SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kPasswordLength, 0);
            if (StoredPassword().empty()) {
                // nothing to confirm: start at the new password
                EnableWindow(GetDlgItem(dlg, IDC_OLDPASSWORD), FALSE);
                SetFocus(GetDlgItem(dlg, IDC_NEWPASSWORD));
                return FALSE;
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDCANCEL) {
                EndDialog(dlg, FALSE);
                return TRUE;
            }
            if (LOWORD(wp) != IDOK) return FALSE;
            if (!saverpw::CheckPassword(ItemText(dlg, IDC_OLDPASSWORD), StoredPassword())) {
                MessageBox(dlg, BadOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONEXCLAMATION);
                SetDlgItemText(dlg, IDC_OLDPASSWORD, "");
                SetFocus(GetDlgItem(dlg, IDC_OLDPASSWORD));
                return TRUE;
            }
            if (ItemText(dlg, IDC_NEWPASSWORD) != ItemText(dlg, IDC_RETYPEPASSWORD)) {
                MessageBox(dlg, DifferentPasswordText, ChangePasswordCaption, MB_OK | MB_ICONEXCLAMATION);
                SetDlgItemText(dlg, IDC_NEWPASSWORD, "");
                SetDlgItemText(dlg, IDC_RETYPEPASSWORD, "");
                SetFocus(GetDlgItem(dlg, IDC_NEWPASSWORD));
                return TRUE;
            }
            {
                std::string fresh = ItemText(dlg, IDC_NEWPASSWORD);
                std::string stored = fresh.empty() ? "" : saverpw::HashPassword(fresh);
                WritePrivateProfileString(PasswordSection, PasswordKey, stored.c_str(), IniFileName);
            }
            EndDialog(dlg, TRUE);
            return TRUE;
        default:
            return FALSE;
    }
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR cmdLine, int) {
    hMainInstance = inst;
    LoadString(inst, idsAppName, SaverSection, sizeof SaverSection);
    // The same switch rules as the Windows build. There is no settings page
    // to preview in here, so "/p" opens the dialog like any other switch; and
    // window numbers from the command line mean nothing on this layer, so
    // "/c" takes the active window as its owner.
    saverlib::SaverSwitch sw = saverlib::ParseSaverSwitch(cmdLine);
    if (sw.mode == saverlib::StartMode::Run) return RunSaver(inst);
    HWND owner = sw.owned ? GetActiveWindow() : nullptr;
    if (!REGISTERDIALOGCLASSES(inst)) return 0;
    DialogBox(inst, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), owner, SCREENSAVERCONFIGUREDIALOG);
    return 0;
}
