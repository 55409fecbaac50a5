// The keyboard reader: BIOS keys into one integer code.
#include "game/kit/keyboard.h"

#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"

namespace game {

int16_t KeyCode = KeyNone;

bool KeyPressed() {
    pc::Regs r;
    r.set_ah(0x01);  // INT 16h: is a key waiting? (ZF clear when one is)
    pc::Intr(0x16, r);
    return (r.flags & 0x40) == 0;
}

void ReadKeyCode() {
    pc::Regs r;
    r.set_ah(0x00);  // INT 16h: read a key, waiting for one
    pc::Intr(0x16, r);
    // A zero character is an extended key; its scan code is the second read.
    if (r.al() != 0)
        KeyCode = int16_t(r.al());
    else
        KeyCode = int16_t(300 + r.ah());
}

int16_t UpperKeyCode(int16_t code) {
    if (code >= 'a' && code <= 'z') return int16_t(code - 'a' + 'A');
    return code;
}

void FlushKeyboard() {
    pc::bios::FlushKeys();
}

}  // namespace game
