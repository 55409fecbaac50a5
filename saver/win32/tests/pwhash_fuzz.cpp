// Feeds arbitrary profile text to the password-record reader.
#include "pwhash.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pwhash::Record r;
    // Only cheap records go on to the full check, so a large count costs no fuzzing time.
    if (pwhash::ParseRecord(text, r) && r.iterations <= 64) pwhash::PasswordMatches("pw", text);
    return 0;
}
