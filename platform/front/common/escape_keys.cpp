/*
 * Splits and decodes what a terminal sends after ESC. EscapeSequenceLength measures the sequence
 * at the front of the bytes received so far, and 0 means that more must come;
 * BiosCodeOfEscapeSequence takes one complete sequence and looks up its key. Neither keeps state,
 * so a growing buffer can be measured again from its start.
 */
#include "platform/front/common/escape_keys.h"

#include "platform/pc/keys.h"

namespace front {

namespace {
constexpr size_t kLongest = 16;
bool Printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}
}  // namespace

size_t EscapeSequenceLength(std::string_view s) {
    if (s.empty()) return 0;
    // "O" alone gives 0 and "OH" gives 2. Before a control byte the O counts alone, so that byte
    // is left for the caller.
    if (s[0] == 'O') return s.size() >= 2 ? (Printable(s[1]) ? 2 : 1) : 0;
    if (s[0] != '[') return 1;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (!Printable(c)) return i;
        // The second '[' lies in the range of final characters tested below, so without this line
        // "[[A" would end after two bytes.
        if (i == 1 && c == '[') continue;  // the Linux console's function keys
        if (c >= 0x40 && c <= 0x7E) return i + 1;
        if (i + 1 >= kLongest) return i + 1;
    }
    return 0;
}

uint16_t BiosCodeOfEscapeSequence(const std::string& seq) {
    using namespace pc::keys;
    if (seq.size() < 2 || (seq[0] != '[' && seq[0] != 'O')) return 0;
    const char last = seq.back();
    // Function keys 1-5 of the Linux console: ESC [ [ A .. E.
    if (seq.size() == 3 && seq[0] == '[' && seq[1] == '[' && last >= 'A' && last <= 'E')
        return FunctionKey(1 + (last - 'A'));
    // CSI with a number and '~' (VT220 keys and the F-keys of xterm and rxvt).
    if (seq[0] == '[' && last == '~') {
        int n = 0;
        size_t i = 1;
        // Stopping once n reaches 1000 keeps it at 9999 or less, however many digits come. The
        // loop also stops at ';', so "[3;5~" gives n = 3, Del.
        for (; i < seq.size() && seq[i] >= '0' && seq[i] <= '9' && n < 1000; ++i)
            n = n * 10 + (seq[i] - '0');
        if (i == 1) return 0;
        struct Tilde {
            int n;
            uint16_t code;
        };
        static const Tilde kTilde[] = {
            {1, kHome},
            {7, kHome},
            {4, kEnd},
            {8, kEnd},
            {2, kIns},
            {3, kDel},
            {5, kPgUp},
            {6, kPgDn},
            {11, FunctionKey(1)},
            {12, FunctionKey(2)},
            {13, FunctionKey(3)},
            {14, FunctionKey(4)},
            {15, FunctionKey(5)},
            {17, FunctionKey(6)},
            {18, FunctionKey(7)},
            {19, FunctionKey(8)},
            {20, FunctionKey(9)},
            {21, FunctionKey(10)},
            {23, kF11},
            {24, kF12},
        };
        for (const Tilde& t : kTilde)
            if (t.n == n) return t.code;
        return 0;
    }
    // ESC [ or ESC O, perhaps parameters ("1;5"), then one letter.
    for (size_t i = 1; i + 1 < seq.size(); ++i)
        if (!((seq[i] >= '0' && seq[i] <= '9') || seq[i] == ';')) return 0;
    switch (last) {
        case 'A':
            return kUp;
        case 'B':
            return kDown;
        case 'C':
            return kRight;
        case 'D':
            return kLeft;
        case 'H':
            return kHome;
        case 'F':
            return kEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return FunctionKey(1 + (last - 'P'));
        case 'Z':
            return seq[0] == '[' ? kShiftTab : 0;
        case 'M':
            // In xterm ESC [ M starts a mouse report, so only the ESC O form is Enter.
            return seq[0] == 'O' ? kEnter : 0;
        default:
            return 0;
    }
}

}  // namespace front
