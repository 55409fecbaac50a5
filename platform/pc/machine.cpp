/*
 * Holds the single virtual PC and the operations on its memory, vectors and host handlers.
 * Segment:offset accesses go through Linear, which applies the A20 state, and then through the
 * bounds-checked linear accessors. An interrupt reads its vector from that same memory and looks
 * up a handler by linear address, so a program that rewrites the vector table changes what Intr
 * runs. ResetMachine has to build a fresh machine before it fills the BIOS data area and installs
 * services, since both live in the state it replaces.
 */
#include "platform/pc/machine.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/pc/dos.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/pc/screen.h"
#include "platform/pc/shell_record.h"
#include "platform/pc/test_hooks.h"

namespace pc {

namespace {
Machine theMachine;
}

Machine& machine() {
    return theMachine;
}

// Large blocks are mapped from the host afresh: the C library would hand a
// freed block back and clear it page by page, small ones it clears cheaply.
constexpr size_t kMapFrom = 64 * 1024;

void* AllocateZeroed(size_t bytes) {
    void* p = nullptr;
    if (bytes >= kMapFrom) {
        p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) p = nullptr;
    } else {
        // calloc may return null for zero bytes, which would be taken for a failure below, so at
        // least one byte is requested.
        p = std::calloc(bytes ? bytes : 1, 1);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

// The size must be the one given to AllocateZeroed, because it alone decides between munmap and
// free.
void FreeZeroed(void* p, size_t bytes) {
    if (!p) return;
    if (bytes >= kMapFrom)
        munmap(p, bytes);
    else
        std::free(p);
}

void ResetMachine() {
    Machine& m = machine();
    // Drops all handlers and puts the stub counter back to E000h, so the keyboard service
    // installed below gets F000:E000.
    m = Machine{};
    screen() = Screen{};
    mouse::state() = mouse::State{};
    speaker::Log().clear();
    printer::ClearFault();
    // BIOS data area: keyboard buffer 0040:001E..003D, 80x25 colour text.
    PokeW(0x40, 0x1A, 0x1E);
    // Head equal to tail means empty. The ring runs from 1Eh up to but not including 3Eh, 16
    // words, and PushKey leaves one free, so 15 keys fit.
    PokeW(0x40, 0x1C, 0x1E);
    PokeW(0x40, 0x80, 0x1E);
    PokeW(0x40, 0x82, 0x3E);
    PokeB(0x40, 0x49, 3);      // video mode
    PokeW(0x40, 0x4A, 80);     // columns
    PokeW(0x40, 0x63, 0x3D4);  // CRTC port
    PokeB(0x40, 0x84, 24);     // rows - 1
    PokeW(0x40, 0x85, 16);     // character height
    PokeW(0x40, 0x13, 640);    // conventional memory in KB
    bios::InstallKeyboardService();
    dos::InstallBasicServices();
    shellrec::MapFromEnvironment();  // a menu shell's record, when one started us
}

uint32_t Linear(FarPtr p) {
    uint32_t a = (uint32_t(p.seg) << 4) + p.off;
    // FFFF:0010 adds up to 100000h, which this mask turns into 0. With A20 on, the highest sum is
    // 10FFEFh, the last byte of memory.
    if (!machine().a20) a &= 0xFFFFF;
    return a;
}

uint8_t PeekLinear(uint32_t addr) {
    auto& m = machine().memory;
    return addr < m.size() ? m[addr] : 0xFF;
}

void PokeLinear(uint32_t addr, uint8_t v) {
    auto& m = machine().memory;
    if (addr < m.size()) m[addr] = v;
}

uint8_t PeekB(uint16_t seg, uint16_t off) {
    return PeekLinear(Linear({seg, off}));
}

uint16_t PeekW(uint16_t seg, uint16_t off) {
    // The offset wraps within the segment: a word at offset FFFFh takes its high byte from offset
    // 0 of the same segment.
    return uint16_t(PeekB(seg, off) | (PeekB(seg, uint16_t(off + 1)) << 8));
}

uint32_t PeekD(uint16_t seg, uint16_t off) {
    return PeekW(seg, off) | (uint32_t(PeekW(seg, uint16_t(off + 2))) << 16);
}

void PokeB(uint16_t seg, uint16_t off, uint8_t v) {
    PokeLinear(Linear({seg, off}), v);
}

void PokeW(uint16_t seg, uint16_t off, uint16_t v) {
    PokeB(seg, off, uint8_t(v));
    PokeB(seg, uint16_t(off + 1), uint8_t(v >> 8));
}

void PokeD(uint16_t seg, uint16_t off, uint32_t v) {
    PokeW(seg, off, uint16_t(v));
    PokeW(seg, uint16_t(off + 2), uint16_t(v >> 16));
}

void PokeBytes(FarPtr at, const void* data, size_t n) {
    auto* b = static_cast<const uint8_t*>(data);
    // Bytes go one at a time so that a block crossing offset FFFFh wraps to the segment's start,
    // as the word accesses do.
    for (size_t i = 0; i < n; ++i) PokeB(at.seg, uint16_t(at.off + i), b[i]);
}

void PeekBytes(FarPtr at, void* data, size_t n) {
    auto* b = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) b[i] = PeekB(at.seg, uint16_t(at.off + i));
}

FarPtr GetVector(uint8_t vec) {
    // Each vector takes four bytes, offset word first: 21h has its offset at 0000:0084 and its
    // segment at 0000:0086.
    return {PeekW(0, uint16_t(vec * 4 + 2)), PeekW(0, uint16_t(vec * 4))};
}

void SetVector(uint8_t vec, FarPtr p) {
    PokeW(0, uint16_t(vec * 4), p.off);
    PokeW(0, uint16_t(vec * 4 + 2), p.seg);
}

FarPtr InstallVector(uint8_t vec, Handler h) {
    Machine& m = machine();
    // Each stub takes one byte, which gives successive handlers different linear addresses and so
    // separate map keys.
    FarPtr at{0xF000, m.nextStub++};
    PokeB(at.seg, at.off, kIret);
    m.handlers[Linear(at)] = std::move(h);
    SetVector(vec, at);
    return at;
}

void InstallHandler(FarPtr at, Handler h) {
    machine().handlers[Linear(at)] = std::move(h);
}

void RemoveHandler(FarPtr at) {
    machine().handlers.erase(Linear(at));
}

void FarCall(FarPtr entry, Regs& r) {
    auto& hs = machine().handlers;
    // The lookup is by linear address, so different segment:offset pairs for the same byte reach
    // the same handler.
    auto it = hs.find(Linear(entry));
    if (it == hs.end()) return;
    // Running the map's own entry would destroy the function during its call if it replaced or
    // removed itself.
    Handler h = it->second;  // a handler may reinstall itself
    h(r);
}

void Intr(uint8_t vec, Regs& r) {
    FarPtr v = GetVector(vec);
    if (v.IsNull()) return;
    FarCall(v, r);
}

}  // namespace pc
