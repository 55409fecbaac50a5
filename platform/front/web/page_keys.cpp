#include "platform/front/web/page_keys.h"

#include "platform/pc/keys.h"

namespace front::page {

namespace {

// DOM key names to the names of the shared key table.
struct Named {
    const char* dom;
    const char* bios;
};
const Named kNamed[] = {
    {"Enter", "Enter"},
    {"Escape", "Esc"},
    {"Esc", "Esc"},
    {"Backspace", "Backspace"},
    {"Delete", "Del"},
    {"Del", "Del"},
    {"Insert", "Ins"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"Up", "Up"},
    {"Down", "Down"},
    {"Left", "Left"},
    {"Right", "Right"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "PgUp"},
    {"PageDown", "PgDn"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
};

// The letter or digit of the key itself from its code ("KeyQ" -> 'q',
// "Digit4" -> '4'), whatever the layout or the modifiers made of "key".
char KeyOfCode(const std::string& code) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return char(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5];
    return 0;
}

}  // namespace

uint16_t BiosCodeOf(const KeyPress& k) {
    if (k.key == "Tab") return pc::keys::NamedCode(k.shift ? "ShiftTab" : "Tab");
    if (k.key == "F11") return 0x8500;
    if (k.key == "F12") return 0x8600;
    for (const Named& n : kNamed)
        if (k.key == n.dom) return pc::keys::NamedCode(n.bios);
    if (k.key.size() != 1) return 0;  // a lone modifier, a dead key, a character beyond ASCII
    unsigned char c = static_cast<unsigned char>(k.key[0]);
    if (c < 0x20 || c >= 0x7F) return 0;
    char own = KeyOfCode(k.code);
    if (k.ctrl && !k.alt) return pc::keys::CtrlCode(own ? uint8_t(own) : c);
    if (k.alt && !k.ctrl) return pc::keys::AltCode(own ? uint8_t(own) : c);
    return pc::keys::CharCode(c);
}

uint8_t ShiftFlagsFor(bool shift, bool ctrl, bool alt, uint8_t old) {
    uint8_t f = uint8_t(old & 0x90);  // scroll lock and insert stay as the BIOS has them
    if (shift) f |= 0x02;             // the page cannot tell the two Shift keys apart: the left one
    if (ctrl) f |= 0x04;
    if (alt) f |= 0x08;
    return f;
}

}  // namespace front::page
