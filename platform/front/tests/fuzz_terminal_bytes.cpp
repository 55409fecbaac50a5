// Fuzz target: bytes from a terminal, as the console front end reads them
// and as the escape-sequence reader both terminal front ends share cuts
// and names them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/front/common/escape_keys.h"
#include "platform/front/console/console.h"
#include "platform/pc/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at < bytes.size(); ++at) {
        const std::string_view rest = std::string_view(bytes).substr(at);
        const size_t length = front::EscapeSequenceLength(rest);
        if (length > rest.size() || length > 16) __builtin_trap();  // never past what came
        if (length) front::BiosCodeOfEscapeSequence(std::string(rest.substr(0, length)));
    }
    // Once: the keys go into the BIOS buffer, which a full buffer refuses.
    static const bool machine = (pc::ResetMachine(), true);
    (void)machine;
    // Unfinished: it stops at an escape sequence, never past the bytes.
    if (front::ConsoleFront::Decode(bytes, false) > bytes.size()) __builtin_trap();
    if (front::ConsoleFront::Decode(bytes, true) != bytes.size()) __builtin_trap();
    return 0;
}
