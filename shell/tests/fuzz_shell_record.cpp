// Fuzzes the shell record file as a program started by the shell reads it:
// mapped behind INT 60h, then attached to and read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc/machine.h"
#include "platform/pc/shell_record.h"
#include "shell/shell_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool reset = (pc::ResetMachine(), true);
    (void)reset;
    pc::SetVector(0x60, {0, 0});
    shell::ShellForget();
    if (pc::shellrec::MapBytes(std::string(reinterpret_cast<const char*>(data), size)) &&
        shell::ShellAttach()) {
        volatile int sink =
            shell::ShellDisplayMode() + shell::ShellSoundOn() + shell::ShellMouseOn();
        (void)sink;
    }
    return 0;
}
