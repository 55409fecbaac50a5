/*
 * Puts the virtual PC into a known state, feeds it scripted keys and reads its screen back, so
 * that tests can run the help code unattended. Boot detaches any front end, so it has to come
 * before Drive or View; View calls Drive itself and then repeats the display set-up the viewer
 * needs. One front end at a time is held in a file-wide pointer, and a script that runs out leaves
 * the program code by throwing ScriptDone, which View turns into false.
 */
#include "helpfront/tests/test_support.h"

#include <memory>

#include "helpfront/direct_video.h"
#include "helpfront/help_main.h"
#include "helpfront/help_print.h"
#include "helpfront/help_viewer.h"
#include "helpfront/screen_kit.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/printer.h"
#include "platform/pc/test_hooks.h"

namespace helptest {

namespace fs = std::filesystem;

TempDir::TempDir() : ScratchFolder("helpfront"), previous(fs::current_path()) {
    fs::current_path(path);
}

TempDir::~TempDir() {
    // The error_code form keeps a failed change of folder from throwing out of the destructor.
    std::error_code ec;
    fs::current_path(previous, ec);
}

namespace {
std::unique_ptr<front::HeadlessFront> headless;
}

void Boot(const helpfront::HelpBuild& build, text::VideoSettings video) {
    pc::SetFrontEnd(nullptr);
    pc::ResetMachine();
    text::InstallVideo(video);
    helpfront::ResetHelpFront();
    helpfront::SelectBuild(build);
    pc::printer::Close();
    pc::printer::ClearFault();
}

front::HeadlessFront& Drive(const std::string& script) {
    // Replaces and destroys the front end of an earlier Drive, so a reference returned by that
    // call is no longer valid.
    headless = std::make_unique<front::HeadlessFront>();
    std::string error;
    if (!headless->LoadText(script, error)) throw std::runtime_error(error);
    headless->onRanOut = [] { throw ScriptDone{}; };
    pc::SetFrontEnd(headless.get());
    return *headless;
}

bool View(const std::string& file, const std::string& script, const std::string& title) {
    Drive(script);
    helpfront::DetectDisplay();
    helpfront::PrinterInit();
    helpfront::SetColorRoles();
    helpfront::DrawBackdrop();
    helpfront::DrawHelpFrame();
    try {
        helpfront::ViewHelpText(3, 12, 20, 67, file, title, "Done", "Exits Help", 0);
    } catch (const ScriptDone&) {
        return false;
    }
    return true;
}

std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += char(Ch(row, c));
    return s;
}

uint8_t Ch(int row, int col) {
    return helpfront::VidCharAt(uint8_t(row), uint8_t(col));
}
uint8_t At(int row, int col) {
    return helpfront::VidAttrAt(uint8_t(row), uint8_t(col));
}

std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "Line " + std::to_string(i) + "\r\n";
    return s;
}

}  // namespace helptest
