// The seam between the saver and the screen-saver library (Windows types only).
#pragma once

#include <windows.h>

// Supplied by the saver.
LRESULT CALLBACK SCREENSAVERPROC(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND, UINT, WPARAM, LPARAM);
BOOL RegisterDialogClasses(HINSTANCE);
extern char szName[41];

// Supplied by the library. Each text holds its length in characters plus the
// terminating zero.
LRESULT CALLBACK DefaultSaverProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND, UINT, WPARAM, LPARAM);
extern HINSTANCE hMainInstance;
extern HWND hMainWindow;
extern char szAppName[23];
extern char szPWProtectedKey[23];
extern char szIniFile[14];
extern char szPasswordSection[23];
extern char szPasswordKey[17];
extern char szMismatch[256];
extern char szChangeCaption[31];
extern char szWrongOld[256];
extern char szNoHelpMemory[256];
extern char szHelpFile[14];
