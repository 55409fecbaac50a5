// Shared set-up of the score, viewer and printing tests: a front end on a
// virtual clock with scheduled input, a graphics screen of either kind,
// a scratch folder for files and the printer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc/devices.h"

namespace scorestest {

// Time moves by 1 ms whenever the program polls and finds nothing, and by
// its own delays. Scheduled actions run once their time has come. A run
// that goes past `limitMs` throws, so a wait that never ends fails a test.
struct FakeFront : pc::FrontEnd {
    uint64_t now = 0;
    uint64_t limitMs = 120000;
    std::multimap<uint64_t, std::function<void()>> actions;

    void At(uint64_t ms, std::function<void()> f) { actions.emplace(ms, std::move(f)); }
    // Keys by script name ("A", "Enter", "F5" ...) pushed at ms, one a ms.
    void KeysAt(uint64_t ms, const std::vector<std::string>& names);
    // A left or right click (buttons 1 or 2) at screen pixel x, y: down at
    // ms, up 20 ms later.
    void ClickAt(uint64_t ms, int x, int y, uint16_t buttons = 1);

    void Poll() override;
    void Idle() override { Advance(1); }
    void Sleep(uint32_t ms) override { Advance(ms); }
    uint64_t Millis() override { return now; }
    uint32_t TimeOfDayMs() override { return uint32_t((12u * 3600u * 1000u + now) % 86400000u); }
    void Today(int& y, int& m, int& d, int& wd) override {
        y = 1993;
        m = 12;
        d = 20;
        wd = 1;
    }

  private:
    void Advance(uint64_t ms);
};

FakeFront& Front();

// A fresh machine: graphics on in the given kind, the mouse driver when
// `mouse`, the table at its defaults, a fresh scratch folder as the
// program's folder (ScoresPath, HelpPath, AboutPath in it) and the printer
// writing to a file there.
void StartScreen(bool ega, bool mouse);
std::string ScratchDir();
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& data);
// What the printer has received so far.
std::string Printed();
// The framebuffer, for comparing screens.
std::vector<uint8_t> Pixels();
// Writes the screen as PNG into <build>/shots/NAME.png for looking at.
void Shot(const std::string& name);

}  // namespace scorestest
