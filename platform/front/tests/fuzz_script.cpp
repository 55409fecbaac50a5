// Fuzz target: the automation script parser over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/front/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<front::ScriptCommand> commands;
    std::string error;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (front::ParseScript(text, commands, error)) {
        for (const auto& c : commands)
            if (c.op == front::ScriptCommand::Key && c.key.empty()) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
