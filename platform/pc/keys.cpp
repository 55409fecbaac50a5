/*
 * Turns characters and key names into 16-bit codes by finding the key's scan code in a table of
 * keyboard rows. The character, Ctrl and Alt functions share that lookup and differ in the low
 * byte they set. NamedCode tries its own table first, then passes other names on to them.
 */
#include "platform/pc/keys.h"

#include <cstring>

namespace pc::keys {

namespace {
// Scan codes of the printable characters, by the unshifted and shifted rows.
struct Row {
    const char* plain;
    const char* shifted;
    uint8_t firstScan;
};
const Row kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

uint8_t ScanOf(unsigned char c) {
    if (c == ' ') return 0x39;
    for (const Row& r : kRows) {
        const char* p = std::strchr(r.plain, c);
        // strchr also finds the terminating NUL, so without the test of c a zero byte would match
        // the end of the first row. Example: 'z' stands at index 1 of the last row, which gives
        // 2Bh + 1 = 2Ch.
        if (c && p) return uint8_t(r.firstScan + (p - r.plain));
        p = std::strchr(r.shifted, c);
        if (c && p) return uint8_t(r.firstScan + (p - r.shifted));
    }
    return 0;
}
}  // namespace

uint16_t CharCode(unsigned char c) {
    uint8_t scan = ScanOf(c);
    return scan ? uint16_t(scan << 8 | c) : 0;
}

uint16_t CtrlCode(unsigned char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = uint8_t(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return 0;
    return uint16_t(ScanOf(letter) << 8 | (letter - 'a' + 1));
}

uint16_t AltCode(unsigned char c) {
    if (c >= 'A' && c <= 'Z') c = uint8_t(c - 'A' + 'a');
    // Digits do not use their plain scan codes with Alt: '1' to '9' give 7800h to 8000h, and '0'
    // follows at 8100h.
    if (c >= '1' && c <= '9') return uint16_t((0x78 + (c - '1')) << 8);
    if (c == '0') return 0x8100;
    uint8_t scan = ScanOf(c);
    return (c >= 'a' && c <= 'z') ? uint16_t(scan << 8) : 0;
}

uint16_t NamedCode(const std::string& name) {
    struct Named {
        const char* name;
        uint16_t code;
    };
    static const Named kNamed[] = {
        {"Enter", kEnter}, {"Esc", kEsc},           {"Space", kSpace},
        {"Tab", kTab},     {"ShiftTab", kShiftTab}, {"Backspace", kBackspace},
        {"Del", kDel},     {"Ins", kIns},           {"Up", kUp},
        {"Down", kDown},   {"Left", kLeft},         {"Right", kRight},
        {"Home", kHome},   {"End", kEnd},           {"PgUp", kPgUp},
        {"PgDn", kPgDn},
    };
    for (const Named& n : kNamed)
        if (name == n.name) return n.code;
    // The first digit is not 0 and a second is optional, so stoi cannot fail; F13 to F99 get
    // through and become 0 in FunctionKey.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' &&
        name[1] <= '9' && (name.size() == 2 || (name[2] >= '0' && name[2] <= '9')))
        return FunctionKey(std::stoi(name.substr(1)));
    if (name.size() == 5 && name.compare(0, 4, "Alt+") == 0) return AltCode(uint8_t(name[4]));
    if (name.size() == 1) return CharCode(uint8_t(name[0]));
    return 0;
}

}  // namespace pc::keys
