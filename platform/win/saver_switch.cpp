#include "platform/win/saver_switch.h"

namespace win {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A decimal window number after the switch, past a ':' or blanks. Digits
// beyond what 64 bits hold make it no number.
bool ReadWindowNumber(const char* p, uint64_t& out) {
    while (*p == ':' || IsBlank(*p)) ++p;
    if (*p < '0' || *p > '9') return false;
    uint64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        uint64_t digit = uint64_t(*p - '0');
        if (n > (UINT64_MAX - digit) / 10) return false;
        n = n * 10 + digit;
    }
    out = n;
    return true;
}

}  // namespace

SaverSwitch ParseSaverSwitch(const char* text) {
    SaverSwitch sw;
    const char* p = text ? text : "";
    while (IsBlank(*p)) ++p;
    if (*p == '/' || *p == '-') ++p;
    if (!*p) return sw;
    char letter = char(*p | 0x20);  // lower case for letters
    char after = p[1];
    if (!(after == 0 || IsBlank(after) || after == ':')) return sw;  // not a lone letter
    if (letter == 's' && after != ':') {
        sw.mode = StartMode::Run;
    } else if (letter == 'c') {
        sw.owned = true;
        sw.hasWindow = ReadWindowNumber(p + 1, sw.window);
    } else if (letter == 'p') {
        sw.hasWindow = ReadWindowNumber(p + 1, sw.window);
        if (sw.hasWindow) sw.mode = StartMode::Preview;
    }
    return sw;
}

}  // namespace win
