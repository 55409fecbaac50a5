// Linked into every test binary: tells the tests where the built programs
// and the source tree are, unless the environment already says so.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("ZINE_BIN", ZINE_BIN_DIR, 0);
        setenv("ZINE_SOURCE", ZINE_SOURCE_DIR, 0);
    }
} testEnvironment;
}  // namespace
