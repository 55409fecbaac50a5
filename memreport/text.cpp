// The small text functions every section uses.
#include <string>

#include "memreport/lens.h"
#include "platform/pc/machine.h"

namespace memreport {

namespace {
const char* const HexDigits = "0123456789ABCDEF";
// The names carry their own trailing blank, and the order is that of the DOS weekday number, with
// 0 for Sunday.
const char* const DayNames[7] = {"Sunday ",   "Monday ", "Tuesday ", "Wednesday ",
                                 "Thursday ", "Friday ", "Saturday "};
constexpr char kDateSeparator = '-';

std::string TwoDigits(int v) {
    // The second remainder brings negative values into range: -5 gives 95, and 123 gives 23.
    v = ((v % 100) + 100) % 100;
    return std::string{char('0' + v / 10), char('0' + v % 10)};
}
}  // namespace

std::string HexByte(uint8_t b) {
    return std::string{HexDigits[b / 16], HexDigits[b % 16]};
}

std::string HexWord(uint16_t w) {
    return HexByte(uint8_t(w >> 8)) + HexByte(uint8_t(w));
}

std::string IntText(int16_t v) {
    return std::to_string(v);
}

// The result has exactly width characters: longer text is cut first, which also keeps the
// subtraction below from wrapping. width must not be negative.
std::string PadRight(const std::string& text, char fill, int width) {
    std::string s = text.substr(0, size_t(width));
    s.append(size_t(width) - s.size(), fill);
    return s;
}

// Changes a to z only; bytes above 7Fh, such as accented letters, stay as they are.
std::string UpperText(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// DOS returns the weekday in AL, the year in CX, the month in DH and the day in DL. With both
// flags set, 5 March 1994 gives "Saturday 03-05-1994".
std::string DateText(bool dayName, bool century) {
    pc::Regs r;
    r.ax = 0x2A00;  // get date
    pc::Intr(0x21, r);
    std::string s;
    if (dayName) s += DayNames[r.al() % 7];
    s += TwoDigits(r.dh()) + kDateSeparator + TwoDigits(r.dl()) + kDateSeparator;
    if (century) s += TwoDigits(r.cx / 100);
    s += TwoDigits(r.cx % 100);
    return s;
}

std::string TimeText(bool seconds) {
    pc::Regs r;
    r.ax = 0x2C00;  // get time
    pc::Intr(0x21, r);
    int hour = r.ch();
    // Chosen before the hour is changed to the 12-hour clock: 0 becomes 12 am, 12 stays 12 pm and
    // 15 becomes 3 pm.
    char suffix = hour < 12 ? 'a' : 'p';
    if (hour == 0) hour = 12;
    if (hour > 12) hour -= 12;
    std::string s = TwoDigits(hour) + ":" + TwoDigits(r.cl());
    if (seconds) s += ":" + TwoDigits(r.dh());
    return s + " " + suffix + "m";
}

// Pads on the left; a number wider than the field is kept whole.
std::string RightInt(int32_t v, int width) {
    std::string s = std::to_string(v);
    if (s.size() < size_t(width)) s.insert(0, size_t(width) - s.size(), ' ');
    return s;
}

// 2544 / 1024 with one decimal: (2 * 2544 * 10 + 1024) / 2048 = 25, shown as "2.5". den must not
// be 0.
std::string FixedText(uint64_t num, uint64_t den, int decimals, int width) {
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // round(num / den * scale), halves upwards, in whole numbers only
    uint64_t v = (2 * num * scale + den) / (2 * den);
    std::string s = std::to_string(v / scale);
    if (decimals > 0) {
        std::string frac = std::to_string(v % scale);
        // The zeros keep the place value: 205 with two decimals is "2.05", not "2.5".
        s += "." + std::string(size_t(decimals) - frac.size(), '0') + frac;
    }
    if (s.size() < size_t(width)) s.insert(0, size_t(width) - s.size(), ' ');
    return s;
}

// The label starts with the text that closes the bracket: 640 with "K)" gives "    655360 bytes (
// 640K)".
std::string FigureLine(int32_t kilobytes, const std::string& label) {
    return RightInt(int32_t(int64_t(kilobytes) * 1024), 10) + " bytes (" + RightInt(kilobytes, 5) +
           label;
}

}  // namespace memreport
