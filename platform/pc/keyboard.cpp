// The BIOS keyboard: the type-ahead buffer at 0040:001E, its head and tail
// pointers, the shift flags, and INT 16h over them.
#include "platform/pc/keyboard.h"

#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"

namespace pc {

namespace bios {

namespace {
constexpr uint16_t kBda = 0x40;
constexpr uint16_t kHead = 0x1A, kTail = 0x1C, kBufStart = 0x80, kBufEnd = 0x82;

uint16_t NextSlot(uint16_t p) {
    p = uint16_t(p + 2);
    if (p >= PeekW(kBda, kBufEnd)) p = PeekW(kBda, kBufStart);
    return p;
}
}  // namespace

bool PushKey(uint16_t code) {
    uint16_t tail = PeekW(kBda, kTail);
    uint16_t next = NextSlot(tail);
    if (next == PeekW(kBda, kHead)) return false;
    PokeW(kBda, tail, code);
    PokeW(kBda, kTail, next);
    return true;
}

bool KeyWaiting() {
    return PeekW(kBda, kHead) != PeekW(kBda, kTail);
}

uint16_t TakeKey() {
    while (!KeyWaiting()) {
        front().Poll();
        if (!KeyWaiting()) front().Idle();
    }
    uint16_t head = PeekW(kBda, kHead);
    uint16_t code = PeekW(kBda, head);
    PokeW(kBda, kHead, NextSlot(head));
    return code;
}

uint16_t PeekKey() {
    return KeyWaiting() ? PeekW(kBda, PeekW(kBda, kHead)) : 0;
}

void FlushKeys() {
    PokeW(kBda, kHead, PeekW(kBda, kTail));
}

uint8_t ShiftFlags() {
    return PeekB(kBda, 0x17);
}
void SetShiftFlags(uint8_t flags) {
    PokeB(kBda, 0x17, flags);
}

namespace {
void Int16(Regs& r) {
    switch (r.ah()) {
        case 0x00:  // read key, waiting for one
        case 0x10:
            r.ax = TakeKey();
            break;
        case 0x01:  // is a key waiting? ZF set when not
        case 0x11:
            front().Poll();
            if (KeyWaiting()) {
                r.ax = PeekW(kBda, PeekW(kBda, kHead));
                r.flags &= uint16_t(~0x40);
            } else {
                r.flags |= 0x40;
                front().Idle();
            }
            break;
        case 0x02:  // shift flags
        case 0x12:
            front().Poll();
            r.set_al(ShiftFlags());
            break;
        case 0x05:  // store a key in the buffer; AL=1 when full
            r.set_al(PushKey(r.cx) ? 0 : 1);
            break;
        default:
            break;
    }
}
}  // namespace

void InstallKeyboardService() {
    InstallVector(0x16, Int16);
}

}  // namespace bios

}  // namespace pc
