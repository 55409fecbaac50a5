// The virtual PC that the DOS programs run on: real-mode memory with the
// vector table and the BIOS data area, and interrupts and far calls that
// reach host handlers. There is no CPU: a program calls Intr() where the
// original executed an INT instruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace pc {

// A register record, as passed to and returned from an interrupt.
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    uint16_t flags = 0;  // bit 0 is the carry flag

    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t al() const { return uint8_t(ax); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }
    void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
    bool carry() const { return flags & 1; }
    void set_carry(bool c) { flags = uint16_t(c ? (flags | 1) : (flags & ~1)); }
};

// A real-mode far pointer.
struct FarPtr {
    uint16_t seg = 0;
    uint16_t off = 0;
    bool IsNull() const { return seg == 0 && off == 0; }
    bool operator==(const FarPtr&) const = default;
};

// Real-mode linear address of seg:off. With A20 on, FFFF:0010 and above
// reach the HMA; with A20 off they wrap to the bottom of memory.
uint32_t Linear(FarPtr p);

using Handler = std::function<void(Regs&)>;

constexpr uint32_t kConventionalSize = 0x100000;  // 1 MiB
constexpr uint32_t kHmaSize = 0x10000 - 0x10;     // FFFF:0010 .. FFFF:FFFF
constexpr uint32_t kMemorySize = kConventionalSize + kHmaSize;
constexpr uint8_t kIret = 0xCF;

// Memory of the given size that reads as zero without being written first,
// straight from the host's zero pages (whatever the allocator last freed),
// and its release.
void* AllocateZeroed(size_t bytes);
void FreeZeroed(void* p, size_t bytes);

// Memory that reads as zero without being written first: the pages of the
// megabyte a program never uses cost the host nothing.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateZeroed(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeZeroed(p, n * sizeof(T)); }
    // An element made without a value stays as it came: zero.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const { return true; }
};

// The bytes of a PC's memory.
using MemoryBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

struct Machine {
    MemoryBytes memory = MemoryBytes(kMemorySize);
    bool a20 = true;

    // Host handlers by the linear address they sit at. A vector or far call
    // that points at an address with a handler runs it.
    std::map<uint32_t, Handler> handlers;

    // Where the next handler stub is placed by InstallVector (the F000
    // segment holds our "ROM": each stub is one IRET byte).
    uint16_t nextStub = 0xE000;
};

// The one machine of this process.
Machine& machine();

// Resets memory, handlers and every device to power-on state: an empty
// vector table (all zero), the BIOS data area laid out for an 80x25 colour
// text screen with an empty keyboard buffer.
void ResetMachine();

// Memory access by segment:offset, words and doublewords little-endian.
uint8_t PeekB(uint16_t seg, uint16_t off);
uint16_t PeekW(uint16_t seg, uint16_t off);
uint32_t PeekD(uint16_t seg, uint16_t off);
void PokeB(uint16_t seg, uint16_t off, uint8_t v);
void PokeW(uint16_t seg, uint16_t off, uint16_t v);
void PokeD(uint16_t seg, uint16_t off, uint32_t v);
uint8_t PeekLinear(uint32_t addr);  // addresses past the end read 0xFF
void PokeLinear(uint32_t addr, uint8_t v);
void PokeBytes(FarPtr at, const void* data, size_t n);
void PeekBytes(FarPtr at, void* data, size_t n);

FarPtr GetVector(uint8_t vec);
void SetVector(uint8_t vec, FarPtr p);

// Places a handler at a fresh stub address in the ROM segment, points the
// vector at it and returns the address. The stub byte is an IRET, so a
// program that peeks at the target sees what it would see on a PC.
FarPtr InstallVector(uint8_t vec, Handler h);
// Places a handler at a given address (a far-call entry such as the XMS
// driver's). The byte there is left as it is.
void InstallHandler(FarPtr at, Handler h);
void RemoveHandler(FarPtr at);

// Executes INT vec: a zero vector, or one with no host handler behind it,
// returns the registers unchanged (an IRET).
void Intr(uint8_t vec, Regs& r);
// A far call to entry; no handler there leaves the registers unchanged.
void FarCall(FarPtr entry, Regs& r);

}  // namespace pc
