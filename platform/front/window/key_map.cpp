#include "platform/front/window/key_map.h"

#include <SDL.h>

#include "platform/pc/keys.h"

namespace front {

namespace {

struct Key {
    int32_t sdl;
    uint16_t bios;
};
using namespace pc::keys;
// The keys that are the same whatever the modifiers (Tab is not: Shift+Tab
// has a code of its own).
const Key kKeys[] = {
    {SDLK_RETURN, kEnter},
    {SDLK_KP_ENTER, kEnter},
    {SDLK_ESCAPE, kEsc},
    {SDLK_BACKSPACE, kBackspace},
    {SDLK_DELETE, kDel},
    {SDLK_INSERT, kIns},
    {SDLK_UP, kUp},
    {SDLK_DOWN, kDown},
    {SDLK_LEFT, kLeft},
    {SDLK_RIGHT, kRight},
    {SDLK_HOME, kHome},
    {SDLK_END, kEnd},
    {SDLK_PAGEUP, kPgUp},
    {SDLK_PAGEDOWN, kPgDn},
    {SDLK_F1, FunctionKey(1)},
    {SDLK_F2, FunctionKey(2)},
    {SDLK_F3, FunctionKey(3)},
    {SDLK_F4, FunctionKey(4)},
    {SDLK_F5, FunctionKey(5)},
    {SDLK_F6, FunctionKey(6)},
    {SDLK_F7, FunctionKey(7)},
    {SDLK_F8, FunctionKey(8)},
    {SDLK_F9, FunctionKey(9)},
    {SDLK_F10, FunctionKey(10)},
    {SDLK_F11, kF11},
    {SDLK_F12, kF12},
};
// The keypad without Num Lock is the cursor block; with it, digits arrive
// as text.
const Key kKeypad[] = {
    {SDLK_KP_8, kUp},   {SDLK_KP_2, kDown},     {SDLK_KP_4, kLeft}, {SDLK_KP_6, kRight},
    {SDLK_KP_7, kHome}, {SDLK_KP_1, kEnd},      {SDLK_KP_9, kPgUp}, {SDLK_KP_3, kPgDn},
    {SDLK_KP_0, kIns},  {SDLK_KP_PERIOD, kDel},
};

}  // namespace

uint16_t KeyToBios(int32_t key, uint16_t mod) {
    const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
    const bool numLock = mod & KMOD_NUM;
    if (key == SDLK_TAB) return shift ? kShiftTab : kTab;
    for (const Key& k : kKeys)
        if (k.sdl == key) return k.bios;
    if (!numLock)
        for (const Key& k : kKeypad)
            if (k.sdl == key) return k.bios;
    if (key >= 0x20 && key < 0x7F) {
        unsigned char c = static_cast<unsigned char>(key);
        if (ctrl && !alt) return pc::keys::CtrlCode(c);
        if (alt && !ctrl) return pc::keys::AltCode(c);
    }
    return 0;  // text input brings printable characters; the rest is not a PC key
}

uint8_t ShiftFlagsFor(uint16_t mod, uint8_t old) {
    uint8_t f = uint8_t(old & 0x90);  // scroll lock and insert stay as the BIOS has them
    if (mod & KMOD_RSHIFT) f |= 0x01;
    if (mod & KMOD_LSHIFT) f |= 0x02;
    if (mod & KMOD_CTRL) f |= 0x04;
    if (mod & KMOD_ALT) f |= 0x08;
    if (mod & KMOD_NUM) f |= 0x20;
    if (mod & KMOD_CAPS) f |= 0x40;
    return f;
}

}  // namespace front
