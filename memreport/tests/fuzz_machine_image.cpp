// Fuzzes the machine-image reader and a whole report on what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "memreport/lens.h"
#include "platform/front/headless/headless.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/image.h"
#include "platform/pc/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pc::image::MachineImage img;
    std::string error;
    // Only images the reader accepts go on to the report.
    if (!pc::image::Parse(std::string(reinterpret_cast<const char*>(data), size), img, error))
        return 0;
    pc::ResetMachine();
    front::HeadlessFront h;
    std::string e;
    h.LoadText("", e);
    // The empty script has no keys to give, so running out raises an exit request instead of
    // leaving the report waiting.
    h.onRanOut = [] { throw pc::ExitRequest{125}; };
    pc::SetFrontEnd(&h);
    pc::image::Install(img);
    memreport::SetOutputSink([](const std::string&) { return true; });
    memreport::RunLens({"/NOPAUSE"});
    // The front end is a local object, so the pointer to it must be dropped before returning.
    pc::SetFrontEnd(nullptr);
    return 0;
}
