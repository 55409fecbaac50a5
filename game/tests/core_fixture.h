// Shared set-up of the game-core tests: a front end on a virtual clock
// with scheduled input, a graphics screen of either kind, and boards given
// as rows of text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc/devices.h"

namespace coretest {

// Time moves by 1 ms whenever the program polls and finds nothing, and by
// its own delays. Scheduled actions run once their time has come. A run
// that goes past `limitMs` throws, so a wait that never ends fails a test.
struct FakeFront : pc::FrontEnd {
    uint64_t now = 0;
    uint32_t startOfDayMs = 12u * 3600u * 1000u;
    uint64_t limitMs = 600000;
    std::multimap<uint64_t, std::function<void()>> actions;

    void At(uint64_t ms, std::function<void()> f) { actions.emplace(ms, std::move(f)); }
    // A key (BIOS code) pushed at ms.
    void KeyAt(uint64_t ms, uint16_t code);
    // Mouse button bits at ms; position in screen pixels.
    void ButtonsAt(uint64_t ms, uint16_t buttons, int x, int y);

    void Poll() override;
    void Idle() override;
    void Sleep(uint32_t ms) override;
    uint64_t Millis() override { return now; }
    uint32_t TimeOfDayMs() override { return uint32_t((startOfDayMs + now) % 86400000u); }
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

// A fresh machine and game: graphics on in the given kind, the mouse
// driver installed when `mouse`, the game state reset, shapes filled,
// chance seeded with `seed`.
void StartGame(bool ega, bool mouse, uint32_t seed = 1);

// Lays a board: 14 rows of 9 characters, top row first, rows 0..13.
// '.' empty, '1'..'3' a drop of that colour, 'A'..'C' a flame of colour
// 1..3 (also entered in the flame table and FlameCount). Walls and the
// chimney as ResetBoard leaves them; everything is drawn.
void LayBoard(const std::vector<std::string>& rows);
// The shaft as rows of text in the same notation.
std::vector<std::string> BoardText();
std::string Joined(const std::vector<std::string>& rows);

// Puts a piece at (x, y) as the current piece (drawn). Tiles: "TL TR BL BR"
// as four characters, '.' for no tile, '1'..'3' for a drop.
void PlacePiece(int x, int y, const std::string& tiles, int shape = 1);

}  // namespace coretest
