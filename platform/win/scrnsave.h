// The screen-saver library: program start, the command line, the saver
// window class, the message loop, the default saver procedure and the
// password dialogs. A saver program links it and supplies the items below.
#pragma once

#include "platform/win/windows.h"

// ---- supplied by the saver program
// The saver window's procedure; what it does not handle it passes on to
// DefaultSaverProc.
LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The procedure of the configuration dialog (dialog 2003).
INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Called before the configuration dialog opens; registers any window classes
// the dialog needs and returns TRUE.
BOOL WINAPI REGISTERDIALOGCLASSES(HANDLE inst);
// The product's name, the caption of the password prompt.
extern char SaverName[40];

// ---- supplied by the library
// Default handling of the saver window: hides the cursor; ends the saver on
// a key, a button, a pointer move of more than 3 pixels from the first
// position seen or the loss of activation, asking for the password first
// when the saver's section says "PWProtected".
LRESULT WINAPI DefaultSaverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The Change Password dialog (2000), exported under this name.
INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// Tells the user that something could not be written to the profile file:
// "<lead> could not be saved in <file>: <reason>.", then `tail` (may be
// null) in a paragraph of its own, in a message box. `error` is what
// GetLastError gave right after the failed write.
void ReportProfileWriteFailure(HWND owner, LPCSTR caption, LPCSTR lead, LPCSTR tail, DWORD error);

extern HINSTANCE hMainInstance;  // the saver's module
extern HWND hMainWindow;         // the saver window while it runs

// Texts the program loads into the library (LoadString with these sizes).
extern char IsPasswordKey[22];           // 1000 the key of the on/off switch
extern char IniFileName[13];             // 1001 the profile file
extern char PasswordSection[22];         // 1002 the section of the password entry
extern char PasswordKey[16];             // 1003 the key of the password entry
extern char DifferentPasswordText[255];  // 1004
extern char ChangePasswordCaption[30];   // 1005
extern char BadOldPasswordText[255];     // 1006
extern char NoHelpMemoryText[255];       // 1008
extern char HelpFileName[13];            // 1009
extern char SaverSection[40];            // 1007 the saver's own section, loaded at start

// Program start: reads the command line and runs the saver or the
// configuration dialog. The exit code of the program.
int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdLine, int show);

// Resource ids the library expects of the program.
#ifndef DLG_CHANGEPASSWORD
#define DLG_CHANGEPASSWORD 2000  // Change Password: old, new, retyped
#define DLG_ENTERPASSWORD 2001   // the password prompt of a running saver
#define DLG_BADPASSWORD 2002     // the wrong-password notice
#define IDC_OLDPASSWORD 2010
#define IDC_NEWPASSWORD 2011
#define IDC_RETYPEPASSWORD 2012
#define IDC_PASSWORD 2013
#endif
#ifndef ID_APP
#define ID_APP 100  // the saver's icon
#endif
#ifndef idsAppName
#define idsAppName 1007
#endif
#ifndef DLG_SCRNSAVECONFIGURE
#define DLG_SCRNSAVECONFIGURE 2003
#endif
