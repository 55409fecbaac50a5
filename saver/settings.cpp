// The saver's four settings in its section of "control.ini", and the texts
// it lends the screen-saver library.
#include <cstdio>

#include "saver/whirl.h"

namespace saver {

SaverSettings Settings = {};

namespace {

int16_t ReadKey(UINT keyId) {
    char key[32];
    LoadString(hMainInstance, keyId, key, sizeof key);
    return int16_t(GetPrivateProfileInt(SaverSection, key, 0, IniFileName));
}

void WriteKey(const char* key, int16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned(uint16_t(value)));
    WritePrivateProfileString(SaverSection, key, text, IniFileName);
}

void WriteKey(UINT keyId, int16_t value) {
    char key[32];
    LoadString(hMainInstance, keyId, key, sizeof key);
    WriteKey(key, value);
}

}  // namespace

void ReadSettings() {
    Settings.PWProtected =
        int16_t(GetPrivateProfileInt(SaverSection, IsPasswordKey, 0, IniFileName));
    Settings.ModuleIndex = ReadKey(IDS_MODULEINDEX);
    if (Settings.ModuleIndex < 1 || Settings.ModuleIndex > 5) Settings.ModuleIndex = 5;
    Settings.Speed = ReadKey(IDS_SPEED);
    if (Settings.Speed < 1 || Settings.Speed > kSpeeds) Settings.Speed = 5;
    Settings.PauseTime = ReadKey(IDS_PAUSETIME);
    if (Settings.PauseTime < 1 || Settings.PauseTime > kPauses) Settings.PauseTime = 4;
}

void WriteSettings() {
    WriteKey(IsPasswordKey, Settings.PWProtected);
    WriteKey(IDS_MODULEINDEX, Settings.ModuleIndex);
    WriteKey(IDS_SPEED, Settings.Speed);
    WriteKey(IDS_PAUSETIME, Settings.PauseTime);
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
