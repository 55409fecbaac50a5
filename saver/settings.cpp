// The saver's four settings in its section of "control.ini", and the texts
// it lends the screen-saver library.
#include <cstdint>
#include <cstdio>

#include "saver/whirl.h"

namespace saver {

SaverSettings Settings = {};

namespace {

// The settings hold 16 bits: a number outside them reads as `outside`, so
// a large value never wraps round into another valid one.
int16_t Narrow(UINT value, int16_t outside) {
    const INT v = INT(value);
    return v >= INT16_MIN && v <= INT16_MAX ? int16_t(v) : outside;
}

int16_t ReadKey(UINT keyId) {
    char key[32];
    LoadString(hMainInstance, keyId, key, sizeof key);
    return Narrow(GetPrivateProfileInt(SaverSection, key, 0, IniFileName), 0);
}

// 0, or the error of a write that failed.
DWORD WriteKey(const char* key, int16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned(uint16_t(value)));
    return WritePrivateProfileString(SaverSection, key, text, IniFileName) ? 0 : GetLastError();
}

DWORD WriteKey(UINT keyId, int16_t value) {
    char key[32];
    LoadString(hMainInstance, keyId, key, sizeof key);
    return WriteKey(key, value);
}

}  // namespace

void ReadSettings() {
    // Any value but 0 switches protection on, one too large for 16 bits too.
    Settings.PWProtected =
        Narrow(GetPrivateProfileInt(SaverSection, IsPasswordKey, 0, IniFileName), 1);
    Settings.ModuleIndex = ReadKey(IDS_MODULEINDEX);
    if (Settings.ModuleIndex < 1 || Settings.ModuleIndex > 5) Settings.ModuleIndex = 5;
    Settings.Speed = ReadKey(IDS_SPEED);
    if (Settings.Speed < 1 || Settings.Speed > kSpeeds) Settings.Speed = 5;
    Settings.PauseTime = ReadKey(IDS_PAUSETIME);
    if (Settings.PauseTime < 1 || Settings.PauseTime > kPauses) Settings.PauseTime = 4;
}

DWORD WriteSettings() {
    DWORD error = WriteKey(IsPasswordKey, Settings.PWProtected);
    if (!error) error = WriteKey(IDS_MODULEINDEX, Settings.ModuleIndex);
    if (!error) error = WriteKey(IDS_SPEED, Settings.Speed);
    if (!error) error = WriteKey(IDS_PAUSETIME, Settings.PauseTime);
    return error;
}

void LoadLibraryStrings() {
    LoadString(hMainInstance, idsIsPassword, IsPasswordKey, sizeof IsPasswordKey);
    LoadString(hMainInstance, idsIniFile, IniFileName, sizeof IniFileName);
    LoadString(hMainInstance, idsScreenSaver, PasswordSection, sizeof PasswordSection);
    LoadString(hMainInstance, idsPassword, PasswordKey, sizeof PasswordKey);
    LoadString(hMainInstance, idsDifferentPW, DifferentPasswordText, sizeof DifferentPasswordText);
    LoadString(hMainInstance, idsChangePW, ChangePasswordCaption, sizeof ChangePasswordCaption);
    LoadString(hMainInstance, idsBadOldPW, BadOldPasswordText, sizeof BadOldPasswordText);
    LoadString(hMainInstance, idsHelpFile, HelpFileName, sizeof HelpFileName);
    LoadString(hMainInstance, idsNoHelpMemory, NoHelpMemoryText, sizeof NoHelpMemoryText);
}

}  // namespace saver
