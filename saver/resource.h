// Resource ids of the Whirligram screen saver: its dialogs, controls, icon
// and string table. Shared by the saver's sources and whirl.rc.
#pragma once

// Dialogs
#define DLG_SCRNSAVECONFIGURE 2003
#define DLG_CHANGEPASSWORD 2000
#define DLG_ENTERPASSWORD 2001
#define DLG_BADPASSWORD 2002

// The saver's icon (window class, About box)
#define ID_APP 100

// Configuration dialog controls
#define IDC_PWPROTECTED 100
#define IDC_SETPASSWORD 101
#define IDC_HELPBUTTON 102
#define IDC_ABOUT 103
#define IDC_MODULE 104
#define IDC_SPEED 105
#define IDC_PAUSE 106

// About box controls
#define IDC_ABOUTICON 100
#define IDC_VERSIONSPOT 101
#define IDC_REVISION 102

// Password dialogs of the screen-saver library
#define IDC_OLDPASSWORD 2010
#define IDC_NEWPASSWORD 2011
#define IDC_RETYPEPASSWORD 2012
#define IDC_PASSWORD 2013

// Strings: profile keys and the texts of the three lists
#define IDS_MODULEINDEX 300
#define IDS_MODULEFIRST 301
#define IDS_SPEED 400
#define IDS_SPEEDFIRST 401
#define IDS_PAUSETIME 500
#define IDS_PAUSEFIRST 501

// Strings of the screen-saver library
#define idsIsPassword 1000
#define idsIniFile 1001
#define idsScreenSaver 1002
#define idsPassword 1003
#define idsDifferentPW 1004
#define idsChangePW 1005
#define idsBadOldPW 1006
#define idsAppName 1007
#define idsNoHelpMemory 1008
#define idsHelpFile 1009
