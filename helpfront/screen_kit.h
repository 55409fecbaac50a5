// The text screen kit: the colour roles, the bevelled panel, BIOS keyboard
// input, the beep, the three boxed prompts and the string helpers.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace helpfront {

struct ColorRoleSet {
    uint8_t BgBase = 0, BgBlue = 16, BgRed = 64, BgGrey = 112, BgGreen = 32;
    uint8_t FgBlack = 0, FgRed = 4, FgGrey = 7, FgDarkGrey = 8, FgLightBlue = 9, FgLightRed = 12,
            FgYellow = 14, FgWhite = 15;
};
extern ColorRoleSet ColorRoles;

// The key a prompt was left with; printing reads its scan code.
struct PromptKey {
    uint8_t Char = 0;
    uint16_t Scan = 0;
};
extern PromptKey LastPromptKey;

using CharSet = std::bitset<256>;

// Fills ColorRoles from MonoMode.
void SetColorRoles();
void DrawPanel(uint8_t row, uint8_t col, uint8_t height, uint8_t width, uint8_t shadow);

// Waits for a key (BIOS 00h). Enter gives scan code 28, a grey key of the
// enhanced keyboard character 0, Shift+Tab scan code 201.
void GetKey(uint8_t& ch, uint16_t& scan);
// Empties the type-ahead buffer (DOS 0Ch).
void FlushKeys();
// 200 Hz for 200 ms, unless SilentMode.
void Beep();
void WaitKeyIn(uint8_t& ch, uint16_t& scan, const CharSet& chars, const CharSet& scans);

void ShowMessage(const std::string& text);
bool AskYesNo(const std::string& first, const std::string& second);
void ShowStatus(const std::string& text);

std::string CenterText(const std::string& source, char fill, int width);
std::string UpperText(const std::string& s);
std::string FillText(char c, int n);

}  // namespace helpfront
