/*
 * Finds the menu shell's record through its interrupt and reads or changes the record's bytes in
 * place. ShellAttach checks the vector and the signature before it stores recordAddress, and the
 * other operations work through that one shared address. The attached flag lives in the record
 * itself, so a later attach does not set the start values again.
 */
#include "shell/shell_link.h"

#include <cstring>

namespace shell {

const char kShellSignature[] = "MoonByte";

namespace {
// The record's address, set by a successful ShellAttach.
pc::FarPtr recordAddress = {};

uint8_t RecordByte(uint16_t offset) {
    return pc::PeekB(recordAddress.seg, uint16_t(recordAddress.off + offset));
}

void SetRecordByte(uint16_t offset, uint8_t value) {
    pc::PokeB(recordAddress.seg, uint16_t(recordAddress.off + offset), value);
}

// INT 60h with only AH set, as the shell expects; answers ES:BX.
pc::FarPtr CallShell(uint8_t function) {
    pc::Regs r;
    r.set_ah(function);
    pc::Intr(kShellVector, r);
    return {r.es, r.bx};
}
}  // namespace

bool ShellAttach(uint16_t defaultValue) {
    // Checked first, because an interrupt through an empty vector has no handler to run.
    if (pc::GetVector(kShellVector).IsNull()) return false;

    pc::FarPtr signature = CallShell(0x02);  // address of the signature
    uint8_t found[kSignatureSize];
    pc::PeekBytes(signature, found, kSignatureSize);
    if (std::memcmp(found, kShellSignature, kSignatureSize) != 0) return false;

    recordAddress = CallShell(0x00);  // address of the record
    if (!ShellIsAttached()) {
        ShellMarkAttached();
        ShellSetByte3(0);
        // A display byte already set is kept. A default of 3 is stored as it is, others with 0xA0
        // ORed in: 1 becomes 0xA1, which ShellDisplayMode masks back to 1.
        if (RecordByte(ShellDisplayByte) == 0)
            SetRecordByte(ShellDisplayByte, defaultValue == 3 ? 3 : uint8_t(defaultValue | 0xA0));
        SetRecordByte(ShellByte4, 4);
    }
    return true;
}

uint8_t ShellDisplayMode() {
    return RecordByte(ShellDisplayByte) & 0x0F;
}

bool ShellIsAttached() {
    return (RecordByte(ShellFlagsByte) & ShellFlagAttached) != 0;
}

void ShellMarkAttached() {
    SetRecordByte(ShellFlagsByte, RecordByte(ShellFlagsByte) | ShellFlagAttached);
}

void ShellSetByte3(uint8_t value) {
    SetRecordByte(ShellByte3, value);
}

bool ShellSoundOn() {
    return (RecordByte(ShellFlagsByte) & ShellFlagSoundOff) == 0;
}

bool ShellMouseOn() {
    return (RecordByte(ShellFlagsByte) & ShellFlagMouseOff) == 0;
}

pc::FarPtr ShellRecordAddress() {
    return recordAddress;
}

void ShellForget() {
    recordAddress = {};
}

}  // namespace shell
