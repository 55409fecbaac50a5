// libFuzzer target: the help text line reader over the bytes as they come.
#include "helpfront/tests/reader_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzHelpReader(data, size, "");
}
