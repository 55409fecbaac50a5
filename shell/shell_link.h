// The link to the magazine's menu shell. The shell publishes a small record
// through interrupt 60h: function 2 answers the address of its 8-byte
// signature, function 0 the address of the record. ShellAttach finds it,
// checks the signature and keeps the record's address; the other
// operations read or write single bits and bytes through that address and
// may be called only after ShellAttach returned true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc/machine.h"

namespace shell {

// The shell's signature, compared byte for byte (no length, no terminator).
extern const char kShellSignature[];
constexpr size_t kSignatureSize = 8;

// Byte offsets within the ShellRecord, as far as the programs use it.
enum : uint16_t {
    ShellDisplayByte = 2,  // bits 0..3: display mode (1 mono, 2 CGA, 3 EGA, 4 like 3, 0 unset)
    ShellByte3 = 3,        // set to 0 by the first attach
    ShellByte4 = 4,        // set to 4 by the first attach
    ShellFlagsByte = 6,    // bit 1 sound off, bit 2 mouse off, bit 4 attached
};
enum : uint8_t {
    ShellFlagSoundOff = 0x02,
    ShellFlagMouseOff = 0x04,
    ShellFlagAttached = 0x10,
};

// The interrupt the shell's service sits on.
constexpr uint8_t kShellVector = 0x60;

// Finds the shell and, when no program has attached yet, initialises the
// record once. True when the shell is present.
bool ShellAttach(uint16_t defaultValue = 0);
// Bits 0..3 of byte 2.
uint8_t ShellDisplayMode();
// Bit 4 of byte 6.
bool ShellIsAttached();
// Sets bit 4 of byte 6, other bits unchanged.
void ShellMarkAttached();
void ShellSetByte3(uint8_t value);
// True when bit 1 of byte 6 is clear.
bool ShellSoundOn();
// True when bit 2 of byte 6 is clear.
bool ShellMouseOn();

// The record's address as kept by the last successful attach (null before).
pc::FarPtr ShellRecordAddress();
// Forgets the record's address (a fresh process, for tests).
void ShellForget();

}  // namespace shell
