// Shared set-up of the game-core tests: a front end on a virtual clock
// with scheduled input, a graphics screen of either kind, and boards given
// as rows of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scores/tests/scheduled_front.h"

namespace coretest {

// The scheduled front end with a ten-minute limit.
struct FakeFront : gametest::ScheduledFront {
    FakeFront() : ScheduledFront(600000) {}
    // A key (BIOS code) pushed at ms.
    void KeyAt(uint64_t ms, uint16_t code);
    // Mouse button bits at ms; position in screen pixels.
    void ButtonsAt(uint64_t ms, uint16_t buttons, int x, int y);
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
