// The part of the Windows API that the screen saver calls, with the names,
// types, values and meanings of the real one. Built for Windows, this header
// simply hands over to the system's own <windows.h>; elsewhere the layer in
// platform/win implements it on the virtual PC's front end.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
// BOOL is a plain int, so any value other than 0 counts as true; test against FALSE or zero rather
// than for equality with TRUE.
#define FALSE 0
#define TRUE 1

typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits, because a plain long is 64 bits wide on many systems other than Windows.
typedef int32_t LONG;
typedef char CHAR;
typedef char TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef void* PVOID;
typedef size_t SIZE_T;
typedef void* HANDLE;
// This and the other pointer-sized integers below can carry a pointer through a message parameter
// or a result and back without losing bits.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef DWORD COLORREF;

// These structs are only declared, so the handles are opaque. Each has its own pointer type, which
// lets the compiler reject an HDC passed where an HWND is wanted.
struct HWND__;
struct HDC__;
struct HBRUSH__;
struct HINSTANCE__;
struct HICON__;
struct HCURSOR__;
struct HMENU__;
typedef HWND__* HWND;
typedef HDC__* HDC;
typedef HBRUSH__* HBRUSH;
typedef HINSTANCE__* HINSTANCE;
typedef HICON__* HICON;
typedef HCURSOR__* HCURSOR;
typedef HMENU__* HMENU;
// Being void*, this accepts a GDI handle of whichever type, but turning it back into an HBRUSH
// takes a cast.
typedef void* HGDIOBJ;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Right and bottom lie just outside the rectangle: left 10 and right 30 cover x from 10 to 29, and
// the width is simply right - left.
struct RECT {
    LONG left, top, right, bottom;
};
typedef RECT* LPRECT;
struct POINT {
    LONG x, y;
};
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
// Sizes and positions stand in reverse order here (cy, cx, y, x), so fill them by name; a
// positional initializer in the usual x, y, cx, cy order would swap them.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;
// BeginPaint fills this in, and the same structure goes back to EndPaint.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    UINT_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
// Months count from 1 and days of the week from 0, which is Sunday.
struct SYSTEMTIME {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

// Both halves come out unsigned: a coordinate of -1 packed by MAKELPARAM reads back as 65535 until
// it is cast to short.
#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
// The high half is widened to DWORD before the shift, so a set top bit does not overflow a signed
// int. MAKELONG(1, 2) gives 0x00020001.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
// Passing through DWORD keeps a set top bit from spreading into the upper half of a 64-bit LPARAM:
// MAKELPARAM(0, 0x8000) stays 0x80000000.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
// Red sits in the lowest byte, so RGB(1, 2, 3) is 0x030201. Each part is cut to 8 bits, which
// turns 256 into 0 rather than 255.
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
// A number dressed as a string pointer, which must not be read through. IS_INTRESOURCE recognizes
// it by the bits above the low 16 being zero.
#define MAKEINTRESOURCE(i) ((LPSTR)((uintptr_t)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((uintptr_t)(r)) >> 16) == 0)
// Procedure instances were a 16-bit affair; a procedure is its own instance.
#define MakeProcInstance(p, i) (p)
// The cast to void still uses the argument, so a variable kept only for this call draws no warning
// about being unused.
#define FreeProcInstance(p) ((void)(p))

// Window messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Takes the message loop to its end: GetMessage returns 0 when it fetches this one.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_DRAWITEM 0x002B
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// Keys pressed while Alt is held arrive here and not as WM_KEYDOWN, Alt+F4 for one.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control's id and the high word its notification code; lParam is
// the control's handle.
#define WM_COMMAND 0x0111
// Windows uses the low four bits of wParam itself, so mask with 0xFFF0 before comparing with an
// SC_ value.
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_XBUTTONDOWN 0x020B
#define WM_USER 0x0400
// Dialogs take the first two numbers from WM_USER on for themselves, so a dialog's private
// messages have to start at WM_USER + 2 or later.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)

// WM_ACTIVATE states and WM_SYSCOMMAND commands
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define SC_CLOSE 0xF060
#define SC_SCREENSAVE 0xF140

// Button, combo-box and edit messages and notifications
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BN_CLICKED 0
#define CB_ADDSTRING 0x0143
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
// The message carries no buffer size; the caller's buffer must already hold the whole string and
// its null.
#define CB_GETLBTEXT 0x0148
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETDROPPEDSTATE 0x0157
// As a result this is -1, so compare it with a signed value. CB_GETCURSEL gives it when nothing is
// selected.
#define CB_ERR (-1)
#define CBN_SELCHANGE 1
// Limits what the user can type; text set by the program is not cut to it.
#define EM_LIMITTEXT 0x00C5

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
// This is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000), so a caption is there only
// when both bits are set; a nonzero mask result alone does not prove it.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_TOPMOST 0x00000008L
// The low 16 bits of a style belong to the kind of window: 0x80 is a modal frame on a dialog but
// ES_AUTOHSCROLL on an edit control.
#define DS_MODALFRAME 0x80L
// Button types are values in the low four bits, not flags. BS_AUTOCHECKBOX (3) contains the bits
// of both 1 and 2, so mask with 0xF and compare for equality.
#define BS_PUSHBUTTON 0x0L
#define BS_DEFPUSHBUTTON 0x1L
#define BS_CHECKBOX 0x2L
#define BS_AUTOCHECKBOX 0x3L
#define BS_GROUPBOX 0x7L
#define BS_OWNERDRAW 0xBL
// Static types are values too, not flags: SS_ICON (3) has the bits of SS_CENTER and SS_RIGHT.
#define SS_LEFT 0x0L
#define SS_CENTER 0x1L
#define SS_RIGHT 0x2L
#define SS_ICON 0x3L
#define CBS_DROPDOWNLIST 0x3L
#define ES_LEFT 0x0L
#define ES_PASSWORD 0x20L
#define ES_AUTOHSCROLL 0x80L
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020
#define CS_SAVEBITS 0x0800

// Dialog results and owner-draw types
#define IDOK 1
#define IDCANCEL 2
#define ODT_BUTTON 4
#define MB_OK 0x0000
#define MB_ICONEXCLAMATION 0x0030

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key.
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F4 0x73

// GDI
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define NUMCOLORS 24
#define HORZRES 8
#define VERTRES 10
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define IDC_ARROW MAKEINTRESOURCE(32512)

// KERNEL
DWORD WINAPI GetTickCount();
void WINAPI GetLocalTime(SYSTEMTIME* st);
int WINAPI LoadString(HINSTANCE inst, UINT id, LPSTR buffer, int size);
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT deflt, LPCSTR file);
DWORD WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR out,
                                     DWORD size, LPCSTR file);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// A whole section: its lines, each ended by a null and the list by another.
DWORD WINAPI GetPrivateProfileSection(LPCSTR section, LPSTR out, DWORD size, LPCSTR file);
BOOL WINAPI WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file);
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
// The error of the last call that failed (the profile writes set it).
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD error);
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_WRITE_PROTECT 19
#define ERROR_WRITE_FAULT 29
#define ERROR_SHARING_VIOLATION 32
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_DISK_FULL 112
#define ERROR_FILE_TOO_LARGE 223
// Fills memory with zeros in a way the compiler may not leave out, for
// buffers that held a secret.
inline PVOID SecureZeroMemory(PVOID ptr, SIZE_T count) {
    // Writes through a volatile pointer count as observable, so the compiler must keep them even
    // when the buffer is not read again. A count of 0 writes nothing.
    volatile char* p = static_cast<volatile char*>(ptr);
    while (count--) *p++ = 0;
    return ptr;
}

// USER: windows and messages
BOOL WINAPI RegisterClass(const WNDCLASS* wc);
HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y,
                           int cx, int cy, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// A function-like macro: it replaces each call spelled CreateWindow( in code that includes this
// header, methods included. Longer names such as CreateWindowInternal are separate tokens and stay
// as they are.
#define CreateWindow(c, n, s, x, y, cx, cy, p, m, i, l) \
    CreateWindowEx(0L, c, n, s, x, y, cx, cy, p, m, i, l)
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int cmd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND hwnd);
HWND WINAPI SetFocus(HWND hwnd);
HWND WINAPI GetFocus();
HWND WINAPI GetActiveWindow();
// One program runs on this layer, so its active window is the foreground window.
HWND WINAPI GetForegroundWindow();
BOOL WINAPI SetForegroundWindow(HWND hwnd);
HWND WINAPI GetParent(HWND hwnd);
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
BOOL WINAPI ScreenToClient(HWND hwnd, POINT* point);
BOOL WINAPI SetWindowText(HWND hwnd, LPCSTR text);
int WINAPI GetWindowText(HWND hwnd, LPSTR out, int size);
LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Runs the window procedure and returns its result before going on, whereas PostMessage only
// queues the message and returns.
LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void WINAPI PostQuitMessage(int code);
BOOL WINAPI GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
// Turns key presses into WM_CHAR messages, so a loop calls it before DispatchMessage.
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessage(const MSG* msg);
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL WINAPI UpdateWindow(HWND hwnd);
HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Setting a timer again with the same window and id replaces the old one instead of adding a
// second.
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc);
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);
// Moves a counter rather than a flag: the pointer shows while the count is 0 or more, so each hide
// needs one matching show.
int WINAPI ShowCursor(BOOL show);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
BOOL WINAPI GetCursorPos(POINT* point);
HCURSOR WINAPI LoadCursor(HINSTANCE inst, LPCSTR name);
HICON WINAPI LoadIcon(HINSTANCE inst, LPCSTR name);
int WINAPI GetSystemMetrics(int index);
// A key that is down sets the top bit, which makes the result negative; the lowest bit is the
// toggle state.
short WINAPI GetKeyState(int vk);
BOOL WINAPI MessageBeep(UINT type);

// USER: dialogs
INT_PTR WINAPI DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
INT_PTR WINAPI DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
BOOL WINAPI EndDialog(HWND dlg, INT_PTR result);
HWND WINAPI GetDlgItem(HWND dlg, int id);
int WINAPI GetDlgCtrlID(HWND hwnd);
LRESULT WINAPI SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL WINAPI CheckDlgButton(HWND dlg, int id, UINT check);
UINT WINAPI IsDlgButtonChecked(HWND dlg, int id);
BOOL WINAPI SetDlgItemText(HWND dlg, int id, LPCSTR text);
UINT WINAPI GetDlgItemText(HWND dlg, int id, LPSTR out, int size);
// When this returns TRUE the message has been dealt with and must not be translated or dispatched
// as well.
BOOL WINAPI IsDialogMessage(HWND dlg, LPMSG msg);
LRESULT WINAPI DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// GDI
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
HGDIOBJ WINAPI GetStockObject(int index);
int WINAPI GetDeviceCaps(HDC dc, int index);
// Drawing here reaches the screen at once: nothing to flush.
BOOL WINAPI GdiFlush();

#endif
