// Shared set-up of the score, viewer and printing tests: a front end on a
// virtual clock with scheduled input, a graphics screen of either kind,
// a scratch folder for files and the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scores/tests/scheduled_front.h"
#include "tests/support/support.h"

namespace scorestest {

// The scheduled front end with a two-minute limit.
struct FakeFront : gametest::ScheduledFront {
    FakeFront() : ScheduledFront(120000) {}
    // Keys by script name ("A", "Enter", "F5" ...) pushed at ms, one a ms.
    void KeysAt(uint64_t ms, const std::vector<std::string>& names);
    // A left or right click (buttons 1 or 2) at screen pixel x, y: down at
    // ms, up 20 ms later.
    void ClickAt(uint64_t ms, int x, int y, uint16_t buttons = 1);
};

FakeFront& Front();

// A fresh machine: graphics on in the given kind, the mouse driver when
// `mouse`, the table at its defaults, a fresh scratch folder as the
// program's folder (ScoresPath, HelpPath, AboutPath in it) and the printer
// writing to a file there.
void StartScreen(bool ega, bool mouse);
std::string ScratchDir();
using tests::ReadAll;
void WriteAll(const std::string& path, const std::string& data);
// What the printer has received so far.
std::string Printed();
// The framebuffer, for comparing screens.
std::vector<uint8_t> Pixels();
// Writes the screen as PNG into <build>/shots/NAME.png for looking at.
void Shot(const std::string& name);

}  // namespace scorestest
