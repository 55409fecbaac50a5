// The screen-saver library: program start and command line, the full-screen
// saver window, the message loop, DefaultSaverProc with its end-of-saver
// detection, and the password prompt and Change Password dialog. The saver
// supplies SCREENSAVERPROC, SCREENSAVERCONFIGUREDIALOG, the dialog-class
// hook, the product name and the resources.
// Written against the Windows API alone: the same source builds the saver for
// real Windows and for the layer in platform/win.
#include "platform/win/scrnsave.h"

#include <cstdlib>
#include <cstring>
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

// Where the two systems differ. On Windows the settings page hands "/p" a
// window of its own to draw a preview into. Our own layer has no settings
// page and no windows of other programs, so there "/p" opens the dialog like
// any other switch.
#ifdef _WIN32
constexpr bool kPreviewHost = true;
#else
constexpr bool kPreviewHost = false;
#endif

const char kSaverClass[] = "WindowsScreenSaverClass";

// What DefaultSaverProc knows about the running saver.
struct SaverInput {
    bool preview = false;    // drawing into the settings dialog's preview window
    bool asking = false;     // the password prompt is open
    bool ending = false;     // the window is being destroyed
    bool seenFirst = false;  // a first pointer position has been taken
    POINT first = {0, 0};
};

SaverInput input = {};

// Longest password the prompts take.
constexpr int kPasswordMax = 63;
// Pixels of pointer travel (horizontal plus vertical) that do not end the saver.
constexpr int kMoveAllowance = 3;

// The window a number on the command line names, if it is one.
HWND WindowFromNumber(const win::SaverSwitch& sw) {
    if (!sw.hasWindow) return nullptr;
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(sw.window));
    return IsWindow(window) ? window : nullptr;
}

std::string StoredRecord() {
    char record[256] = "";
    GetPrivateProfileString(PasswordSection, PasswordKey, "", record, sizeof record, IniFileName);
    return record;
}

// True when the typed password opens the saver; with none stored (or a
// record that cannot be read) the password is empty.
bool PasswordAccepted(const char* typed) {
    return win::CheckPassword(typed, StoredRecord());
}

bool PasswordSet() {
    return win::IsPasswordRecord(StoredRecord());
}

void ClearText(char* text, size_t size) {
    SecureZeroMemory(text, size);
}

INT_PTR CALLBACK WrongPasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetWindowText(dialog, SaverName);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Dialog 2001: asks for the password before the saver ends. A wrong password
// shows dialog 2002 and goes back to the saver.
INT_PTR CALLBACK PasswordPromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowText(dialog, SaverName);
            SendDlgItemMessage(dialog, IDC_PASSWORD, EM_LIMITTEXT, kPasswordMax, 0);
            SetForegroundWindow(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                char typed[kPasswordMax + 1] = "";
                GetDlgItemText(dialog, IDC_PASSWORD, typed, sizeof typed);
                bool right = PasswordAccepted(typed);
                ClearText(typed, sizeof typed);
                if (!right)
                    DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_BADPASSWORD), dialog,
                              WrongPasswordProc);
                EndDialog(dialog, right ? IDOK : IDCANCEL);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

bool PasswordProtected() {
    return GetPrivateProfileInt(SaverSection, IsPasswordKey, 0, IniFileName) != 0;
}

// The user asked the saver to end: ask for the password when protection is
// on, then close the window. The preview never ends on input.
void EndSaver(HWND window) {
    if (input.preview || input.asking || input.ending) return;
    if (PasswordProtected()) {
        input.asking = true;
        ShowCursor(TRUE);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        INT_PTR result = DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_ENTERPASSWORD), window,
                                   PasswordPromptProc);
        ShowCursor(FALSE);
        input.asking = false;
        input.seenFirst = false;  // measure the next movement afresh
        if (result != IDOK) {
            SetCursor(nullptr);
            return;
        }
    }
    // Destroying the window takes its activation away; that must not end it twice.
    input.ending = true;
    DestroyWindow(window);
}

// The reason of a failed profile write, as part of a sentence.
std::string WriteFailureReason(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "the disk is full";
        case ERROR_ACCESS_DENIED:
            return "access is denied";
        case ERROR_WRITE_PROTECT:
            return "the disk is write-protected";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "its folder cannot be found";
        case ERROR_FILE_TOO_LARGE:
            return "the file is too large";
        case ERROR_WRITE_FAULT:
            return "the disk cannot be written";
        case ERROR_SHARING_VIOLATION:
            return "another program is saving it";
        default:
            return "error " + std::to_string(error);
    }
}

// The profile file's full name: it lives in the Windows directory.
std::string ProfileFileName() {
    std::string dir(GetWindowsDirectory(nullptr, 0) + 1, '\0');
    dir.resize(GetWindowsDirectory(dir.data(), UINT(dir.size())));
    // Our own layer names a host folder, with the host's separator.
    const char separator = dir.find('/') != std::string::npos ? '/' : '\\';
    if (!dir.empty() && dir.back() != separator) dir += separator;
    return dir + IniFileName;
}

void ClearEdit(HWND dialog, int id) {
    SetDlgItemText(dialog, id, "");
}

// OK in the Change Password dialog: check the old password, compare the two
// new ones, and store the new record. False keeps the dialog open.
bool ConfirmNewPassword(HWND dialog) {
    char oldText[kPasswordMax + 1] = "", newText[kPasswordMax + 1] = "",
                                retyped[kPasswordMax + 1] = "";
    GetDlgItemText(dialog, IDC_OLDPASSWORD, oldText, sizeof oldText);
    GetDlgItemText(dialog, IDC_NEWPASSWORD, newText, sizeof newText);
    GetDlgItemText(dialog, IDC_RETYPEPASSWORD, retyped, sizeof retyped);
    bool done = false;
    if (!PasswordAccepted(oldText)) {
        MessageBox(dialog, BadOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONEXCLAMATION);
        ClearEdit(dialog, IDC_OLDPASSWORD);
        SetFocus(GetDlgItem(dialog, IDC_OLDPASSWORD));
    } else if (std::strcmp(newText, retyped) != 0) {
        MessageBox(dialog, DifferentPasswordText, ChangePasswordCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        ClearEdit(dialog, IDC_NEWPASSWORD);
        ClearEdit(dialog, IDC_RETYPEPASSWORD);
        SetFocus(GetDlgItem(dialog, IDC_NEWPASSWORD));
    } else {
        // An empty new password takes the protection's password away. When
        // no record could be made (the system gave no random salt) nothing
        // is stored and the dialog stays open.
        std::string record = newText[0] ? win::HashPassword(newText) : "";
        done = !newText[0] || !record.empty();
        if (done &&
            !WritePrivateProfileString(PasswordSection, PasswordKey, record.c_str(), IniFileName)) {
            // Nothing was stored: the dialog stays open, the old password holds.
            DWORD error = GetLastError();
            ReportProfileWriteFailure(dialog, ChangePasswordCaption, "The new password",
                                      "The password has not been changed.", error);
            done = false;
        }
        SecureZeroMemory(record.data(), record.size());
    }
    ClearText(oldText, sizeof oldText);
    ClearText(newText, sizeof newText);
    ClearText(retyped, sizeof retyped);
    return done;
}

BOOL RegisterSaverClass() {
    WNDCLASS wc = {};
    // A device context of its own: the saver fetches and releases one for
    // every point it draws, which then costs next to nothing.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = SCREENSAVERPROC;
    wc.hInstance = hMainInstance;
    wc.hIcon = LoadIcon(hMainInstance, MAKEINTRESOURCE(ID_APP));
    wc.hCursor = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kSaverClass;
    return RegisterClass(&wc) != 0;
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int RunSaver() {
    input = {};
    if (!RegisterSaverClass()) return 1;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    hMainWindow = CreateWindowEx(WS_EX_TOPMOST, kSaverClass, SaverName, WS_POPUP | WS_VISIBLE, 0, 0,
                                 width, height, nullptr, nullptr, hMainInstance, nullptr);
    if (!hMainWindow) return 1;
    SetForegroundWindow(hMainWindow);
    return RunMessageLoop();
}

// Draws into the given window's client area until that window goes away.
int RunPreview(HWND parent) {
    input = {};
    input.preview = true;
    if (!RegisterSaverClass()) return 1;
    RECT area;
    GetClientRect(parent, &area);
    hMainWindow = CreateWindowEx(0, kSaverClass, SaverName, WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                                 area.bottom, parent, nullptr, hMainInstance, nullptr);
    if (!hMainWindow) return 1;
    return RunMessageLoop();
}

int RunConfigure(HWND owner) {
    if (!REGISTERDIALOGCLASSES(hMainInstance)) return 0;
    DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), owner,
              SCREENSAVERCONFIGUREDIALOG);
    return 0;
}

void SaverCreated(HWND window) {
    // The pointer stays hidden over the saver; the preview leaves it alone.
    if (!input.preview) ShowCursor(FALSE);
    // The pointer's place when the saver starts is the first position seen:
    // not every system sends a mouse move when a window appears under it.
    if (GetCursorPos(&input.first) && ScreenToClient(window, &input.first)) input.seenFirst = true;
}

// Ends after more than 3 pixels (horizontal plus vertical) from the first position.
void PointerMoved(HWND window, LPARAM lParam) {
    POINT at = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    if (!input.seenFirst) {
        input.first = at;
        input.seenFirst = true;
    } else if (std::abs(at.x - input.first.x) + std::abs(at.y - input.first.y) > kMoveAllowance) {
        EndSaver(window);
    }
}

// The system must not start another saver over this one; closing ends it.
// True when the command is handled here.
bool SystemCommand(HWND window, WPARAM wParam) {
    if ((wParam & 0xFFF0) == SC_SCREENSAVE) return true;
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndSaver(window);
        return true;
    }
    return false;
}

void SaverDestroyed(HWND window) {
    if (!input.preview) ShowCursor(TRUE);
    if (window == hMainWindow) {
        hMainWindow = nullptr;
        PostQuitMessage(0);
    }
}

}  // namespace

void ReportProfileWriteFailure(HWND owner, LPCSTR caption, LPCSTR lead, LPCSTR tail, DWORD error) {
    std::string text = std::string(lead) + " could not be saved in " + ProfileFileName() + ": " +
                       WriteFailureReason(error) + ".";
    if (tail) text += std::string("\n\n") + tail;
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

LRESULT WINAPI DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SaverCreated(window);
            break;
        case WM_SETCURSOR:
            if (input.preview || input.asking) break;
            SetCursor(nullptr);
            return TRUE;
        case WM_MOUSEMOVE:
            PointerMoved(window, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_XBUTTONDOWN:
            EndSaver(window);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) EndSaver(window);
            break;
        case WM_ACTIVATEAPP:
            if (!wParam) EndSaver(window);
            break;
        case WM_SYSCOMMAND:
            if (SystemCommand(window, wParam)) return 0;
            break;
        case WM_CLOSE:
            EndSaver(window);
            return 0;
        case WM_DESTROY:
            SaverDestroyed(window);
            return 0;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowText(dialog, ChangePasswordCaption);
            for (int id : {IDC_OLDPASSWORD, IDC_NEWPASSWORD, IDC_RETYPEPASSWORD})
                SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kPasswordMax, 0);
            if (!PasswordSet()) {
                // Nothing to confirm: start at the new password.
                EnableWindow(GetDlgItem(dialog, IDC_OLDPASSWORD), FALSE);
                SetFocus(GetDlgItem(dialog, IDC_NEWPASSWORD));
                return FALSE;
            }
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                if (ConfirmNewPassword(dialog)) EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    hMainInstance = instance;
    LoadString(instance, idsAppName, SaverSection, sizeof SaverSection);
    win::SaverSwitch sw = win::ParseSaverSwitch(commandLine);
    HWND window = WindowFromNumber(sw);
    switch (sw.mode) {
        case win::StartMode::Run:
            return RunSaver();
        case win::StartMode::Preview:
            // Nothing to draw into when the window is gone already.
            if (kPreviewHost) return window ? RunPreview(window) : 0;
            break;
        case win::StartMode::Configure:
            break;
    }
    // "/c" without a window that still exists: owned by the active one.
    if (sw.owned && !window) window = GetForegroundWindow();
    if (!sw.owned) window = nullptr;
    return RunConfigure(window);
}
