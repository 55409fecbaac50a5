/*
 * Runs the whole report inside the test process on a given machine image and hands back its text
 * and exit code. RunLensOn resets the machine, installs the image, sets up keys and flags, and
 * gathers what the output sink receives. Machine, front end and sink are shared by the whole
 * process, so runs must not overlap.
 */
#include "memreport/tests/lens_run.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/lens.h"
#include "platform/front/headless/headless.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"

namespace memreport_test {

Outcome RunLensOn(const pc::image::MachineImage& img, const RunOptions& opt) {
    pc::ResetMachine();
    front::HeadlessFront h;
    std::string error;
    if (!h.LoadText(opt.script, error)) throw std::runtime_error(error);
    h.SetConsole(opt.console);
    // A report still waiting when the script is used up ends through this exit request instead of
    // blocking.
    h.onRanOut = [] { throw pc::ExitRequest{front::kScriptRanOut}; };
    pc::SetFrontEnd(&h);
    pc::image::Install(img);
    for (uint16_t k : opt.keysBefore) pc::bios::PushKey(k);
    pc::bios::SetShiftFlags(opt.shiftFlags);
    // Called last, so it can still change the installed machine before the report reads it.
    if (opt.before) opt.before();
    Outcome run;
    memreport::SetOutputSink([&](const std::string& s) {
        run.out += s;
        return true;
    });
    run.code = memreport::RunLens(opt.args);
    // The sink refers to run and the front end is h, both local, so neither may stay registered
    // after the return.
    memreport::SetOutputSink(nullptr);
    pc::SetFrontEnd(nullptr);
    return run;
}

pc::image::MachineImage Machine(const std::string& name) {
    for (const auto& m : memreport::imagegen::Machines())
        if (name == m.name) return memreport::imagegen::BuildMachine(m.recipe());
    throw std::runtime_error("no machine " + name);
}

std::string SourcePath(const std::string& rel) {
    // An empty ZINE_SOURCE counts as unset and falls back to the compiled-in directory.
    const char* src = std::getenv("ZINE_SOURCE");
    return std::string(src && *src ? src : LENS_SOURCE_DIR) + "/" + rel;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

}  // namespace memreport_test
