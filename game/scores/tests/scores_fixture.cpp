/*
 * Sets up the simulated machine the score tests run on and gives them their input and output
 * helpers. StartScreen comes first in a test: it resets the machine, the table and CoreLink, and
 * points the game's file paths into a new scratch folder. KeysAt and ClickAt only queue actions on
 * the virtual clock; they run when the code under test polls or waits. Printed, Pixels and Shot
 * then look at what that code produced.
 */
#include "game/scores/tests/scores_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "game/scores/text_viewer.h"
#include "platform/front/headless/headless.h"
#include "platform/graph/graph.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/printer.h"
#include "platform/pc/test_hooks.h"

namespace scorestest {

using namespace game;

namespace {
FakeFront theFront;
std::unique_ptr<tests::ScratchFolder> scratchFolder;
std::string scratch;
}  // namespace

FakeFront& Front() {
    return theFront;
}

// The keys come one millisecond apart, which keeps their order. A misspelt key name throws here
// instead of being left out.
void FakeFront::KeysAt(uint64_t ms, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
        uint16_t code = pc::keys::NamedCode(n);
        if (code == 0) throw std::runtime_error("unknown key " + n);
        At(ms++, [code] { pc::bios::PushKey(code); });
    }
}

void FakeFront::ClickAt(uint64_t ms, int x, int y, uint16_t buttons) {
    At(ms, [=] {
        pc::mouse::State& m = pc::mouse::state();
        // The mouse driver counts 640 units across a screen of 320 pixels, so x = 135 is reported
        // as 270.
        m.x = x * 2;
        m.y = y;
        m.buttons = buttons;
    });
    At(ms + 20, [] { pc::mouse::state().buttons = 0; });
}

std::string ScratchDir() {
    return scratch;
}

void StartScreen(bool ega, bool mouse) {
    pc::ResetMachine();
    // Drops actions and time left by the previous case; the object stays at the same address.
    theFront = FakeFront{};
    pc::SetFrontEnd(&theFront);
    pc::hostfile::ClearReplaceFaults();
    pc::printer::Close();
    pc::printer::ClearFault();
    pc::speaker::Log().clear();
    graph::ResetGraph();
    if (mouse) pc::mouse::InstallDriver();
    pc::mouse::state().buttons = 0;
    StartMouse();
    MouseButtons = 0;
    MouseX = MouseY = 0;
    FromShell = 0;
    DisplayKind = ega ? DisplayEga : DisplayCga;
    StartGraphics(DisplayKind);
    SelectSpriteSet();
    KeyCode = KeyNone;
    ResetHighScores();
    HighScoresChanged = 0;
    CoreLink = CoreLinkRecord{};

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scores";
    for (char& c : name)
        if (c == '/') c = '_';
    // One scratch folder at a time: the previous test's goes now, the last
    // one when the tests end.
    scratchFolder.reset();
    // The old folder is removed first, since make_unique alone would create the new one while the
    // old still stood.
    scratchFolder = std::make_unique<tests::ScratchFolder>("scores-" + name);
    scratch = scratchFolder->path.string();
    ScoresPath = scratch + "/PYROCAT.HGH";
    HelpPath = scratch + "/PYROCAT.HLP";
    AboutPath = scratch + "/PYROCAT.WAR";
    setenv("ZINE_LPT1", (scratch + "/lpt1.prn").c_str(), 1);
}

void WriteAll(const std::string& path, const std::string& data) {
    // Binary mode keeps CR LF and Ctrl-Z bytes as given.
    std::ofstream out(path, std::ios::binary);
    out << data;
}

std::string Printed() {
    return ReadAll(scratch + "/lpt1.prn");
}

std::vector<uint8_t> Pixels() {
    const uint8_t* p = graph::Pixels();
    return std::vector<uint8_t>(p, p + graph::kWidth * graph::kHeight);
}

void Shot(const std::string& name) {
    const char* bin = std::getenv("ZINE_BIN");
    std::filesystem::path dir = std::filesystem::path(bin ? bin : ".") / ".." / "shots";
    std::filesystem::create_directories(dir);
    std::string error;
    setenv("ZINE_SHOT_ZOOM", "3", 1);
    front::HeadlessFront::WriteShot((dir / (name + ".png")).string(), error);
}

}  // namespace scorestest
