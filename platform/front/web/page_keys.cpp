#include "platform/front/web/page_keys.h"

#include "platform/pc/keys.h"

namespace front::page {

namespace {

// DOM key names to BIOS key codes.
struct Named {
    const char* dom;
    uint16_t bios;
};
const Named kNamed[] = {
    {"Enter", pc::keys::kEnter},
    {"Escape", pc::keys::kEsc},
    {"Esc", pc::keys::kEsc},
    {"Backspace", pc::keys::kBackspace},
    {"Delete", pc::keys::kDel},
    {"Del", pc::keys::kDel},
    {"Insert", pc::keys::kIns},
    {"ArrowUp", pc::keys::kUp},
    {"ArrowDown", pc::keys::kDown},
    {"ArrowLeft", pc::keys::kLeft},
    {"ArrowRight", pc::keys::kRight},
    {"Up", pc::keys::kUp},
    {"Down", pc::keys::kDown},
    {"Left", pc::keys::kLeft},
    {"Right", pc::keys::kRight},
    {"Home", pc::keys::kHome},
    {"End", pc::keys::kEnd},
    {"PageUp", pc::keys::kPgUp},
    {"PageDown", pc::keys::kPgDn},
    {"F1", pc::keys::FunctionKey(1)},
    {"F2", pc::keys::FunctionKey(2)},
    {"F3", pc::keys::FunctionKey(3)},
    {"F4", pc::keys::FunctionKey(4)},
    {"F5", pc::keys::FunctionKey(5)},
    {"F6", pc::keys::FunctionKey(6)},
    {"F7", pc::keys::FunctionKey(7)},
    {"F8", pc::keys::FunctionKey(8)},
    {"F9", pc::keys::FunctionKey(9)},
    {"F10", pc::keys::FunctionKey(10)},
    {"F11", pc::keys::kF11},
    {"F12", pc::keys::kF12},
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
    if (k.key == "Tab") return k.shift ? pc::keys::kShiftTab : pc::keys::kTab;
    for (const Named& n : kNamed)
        if (k.key == n.dom) return n.bios;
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
