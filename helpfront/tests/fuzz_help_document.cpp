// libFuzzer target: the help text line reader behind a fixed word-processor
// document header, so every input runs through the document filter.
#include "helpfront/tests/reader_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzHelpReader(
        data, size, std::string("\xFFWPC\x10\x00\x00\x00\x01\x0A\x00\x01\x00\x00\x00\x00", 16));
}
