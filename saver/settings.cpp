// The saver's four settings in its section of "control.ini", and the texts
// it lends the screen-saver library.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The section's lines as GetPrivateProfileSection gives them.
constexpr DWORD kSectionBytes = 32768;

// Whether a section line sets `key` (names match in any case).
bool SetsKey(const std::string& line, const char* key) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string name = line.substr(0, eq);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name.size() != std::strlen(key)) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(uint8_t(name[i])) != std::tolower(uint8_t(key[i]))) return false;
    return true;
}

// Sets key to value among the section's lines: in place, or at the end.
void SetKey(std::vector<std::string>& lines, const char* key, int16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned(uint16_t(value)));
    for (std::string& line : lines) {
        if (SetsKey(line, key)) {
            line = line.substr(0, line.find('=') + 1) + text;
            return;
        }
    }
    lines.push_back(std::string(key) + "=" + text);
}

void SetKey(std::vector<std::string>& lines, UINT keyId, int16_t value) {
    char key[32];
    LoadString(hMainInstance, keyId, key, sizeof key);
    SetKey(lines, key, value);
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
    // The section goes back in one write with the four keys set, so the
    // file takes all of them or, when the write fails, none; its other
    // lines stay as they were.
    std::vector<char> buffer(kSectionBytes);
    DWORD got = GetPrivateProfileSection(SaverSection, buffer.data(), kSectionBytes, IniFileName);
    if (got >= kSectionBytes - 2) return ERROR_FILE_TOO_LARGE;  // what is cut would be lost
    std::vector<std::string> lines;
    for (const char* l = buffer.data(); *l; l += std::strlen(l) + 1) lines.push_back(l);
    SetKey(lines, IsPasswordKey, Settings.PWProtected);
    SetKey(lines, IDS_MODULEINDEX, Settings.ModuleIndex);
    SetKey(lines, IDS_SPEED, Settings.Speed);
    SetKey(lines, IDS_PAUSETIME, Settings.PauseTime);
    std::string list;
    for (const std::string& l : lines) list += l + '\0';
    return WritePrivateProfileSection(SaverSection, list.c_str(), IniFileName) ? 0 : GetLastError();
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
