// Runs lens in this process on a machine image, with the headless front end
// (virtual clock, keys from a script) and the report collected as text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/image.h"

namespace memreport_test {

struct Outcome {
    std::string out;
    int code = 0;
};

struct RunOptions {
    RunOptions(std::vector<std::string> a = {}, bool c = false, std::string s = "",
               std::vector<uint16_t> k = {}, uint8_t sh = 0)
        : args(std::move(a)),
          console(c),
          script(std::move(s)),
          keysBefore(std::move(k)),
          shiftFlags(sh) {}
    std::vector<std::string> args;
    bool console = false;              // standard output is the console
    std::string script;                // automation script
    std::vector<uint16_t> keysBefore;  // in the BIOS buffer before the run
    uint8_t shiftFlags = 0;
    std::function<void()> before;  // after the image is installed
};

Outcome RunLensOn(const pc::image::MachineImage& img, const RunOptions& opt);
pc::image::MachineImage Machine(const std::string& name);  // a generated one
std::string SourcePath(const std::string& rel);            // in the checkout
std::vector<std::string> Lines(const std::string& text);

}  // namespace memreport_test
