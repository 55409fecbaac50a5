/*
 * Brings up a game on a front end with scheduled input and carries boards between rows of text and
 * the game's own state. StartGame has to come first, since it resets the machine, the screen and
 * the global Game that LayBoard and PlacePiece then change and draw. BoardText reads the shaft
 * back in the notation LayBoard takes, so a test can compare boards as text. The state is global,
 * so a test's own changes to it belong after StartGame.
 */
#include "game/core/tests/core_fixture.h"

#include "game/core/core.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "platform/graph/graph.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"

namespace coretest {

using namespace game;

namespace {
FakeFront theFront;
}

FakeFront& Front() {
    return theFront;
}

void FakeFront::KeyAt(uint64_t ms, uint16_t code) {
    At(ms, [code] { pc::bios::PushKey(code); });
}

void FakeFront::ButtonsAt(uint64_t ms, uint16_t buttons, int x, int y) {
    At(ms, [buttons, x, y] {
        pc::mouse::State& m = pc::mouse::state();
        m.buttons = buttons;
        // The mouse state counts two units to a screen pixel across and one down, so pixel (100,
        // 50) is stored as (200, 50).
        m.x = x * 2;
        m.y = y;
    });
}

void StartGame(bool ega, bool mouse, uint32_t seed) {
    pc::ResetMachine();
    // Assigning a fresh value drops the last test's changes to the front end while its address
    // stays the same. Changes to limitMs or now must therefore follow StartGame.
    theFront = FakeFront{};
    pc::SetFrontEnd(&theFront);
    graph::ResetGraph();
    if (mouse) pc::mouse::InstallDriver();
    StartMouse();
    FromShell = 0;
    DisplayKind = ega ? DisplayEga : DisplayCga;
    StartGraphics(DisplayKind);
    SelectSpriteSet();
    Game = GameState{};
    InitShapes();
    // Seeding comes before NewPiece, so any chance used for the next piece follows from the seed.
    SeedRandom(seed);
    NewPiece(Game.NextPiece);
    SoundOn = 1;
    KeyCode = KeyNone;
    Now = 0;
    GameClocks = GameClocksRecord{};
    ResetHighScores();
    HighScoresChanged = 0;
    DrawBackground();
    ResetBoard();
}

void LayBoard(const std::vector<std::string>& rows) {
    ResetBoard();
    for (auto& f : Game.Flames) f = FlameRecord{};
    Game.FlameCount = 0;
    for (int y = 0; y < 14 && y < int(rows.size()); ++y)
        for (int x = 0; x < 9 && x < int(rows[y].size()); ++x) {
            char c = rows[y][x];
            if (c >= '1' && c <= '3') {
                BoardAt(x, y) = Cell{CellDrop, uint8_t(c - '0')};
                DrawPiece(SquareX(x), SquareY(y), [&] {
                    Piece p;
                    for (auto& col : p.Tiles)
                        for (auto& t : col) t = NoTile;
                    p.Tiles[1][1] = uint8_t(c - '0');
                    return p;
                }());
            } else if (c >= 'A' && c <= 'C') {
                int color = c - 'A' + 1;
                BoardAt(x, y) = Cell{CellFlame, uint8_t(color)};
                Game.FlameCount = int16_t(Game.FlameCount + 1);
                // The count is raised first, so records fill from index 1, where ClearGroup and
                // NewFlame begin their scans.
                FlameRecord& f = Game.Flames[Game.FlameCount];
                f = FlameRecord{int16_t(x), int16_t(y), 1, 1, int16_t(color)};
                DrawFlame(SquareX(x), SquareY(y), 1, int16_t(color));
            }
        }
}

std::vector<std::string> BoardText() {
    std::vector<std::string> rows;
    for (int y = 0; y <= 13; ++y) {
        std::string row;
        for (int x = 0; x <= 8; ++x) {
            const Cell& c = BoardAt(x, y);
            if (c.Content == CellDrop)
                row += char('0' + c.Colour);
            else if (c.Content == CellFlame)
                row += char('A' + c.Colour - 1);
            else if (c.Content == CellEmpty)
                row += '.';
            else
                row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string s;
    for (auto& r : rows) s += r + "\n";
    return s;
}

void PlacePiece(int x, int y, const std::string& tiles, int shape) {
    Piece p;
    p.Shape = uint8_t(shape);
    // Reads four characters without a length check, so a shorter string is not allowed. Tiles is
    // indexed by column, then row.
    auto tile = [&](int k) { return tiles[k] == '.' ? NoTile : uint8_t(tiles[k] - '0'); };
    p.Tiles[1][1] = tile(0);
    p.Tiles[2][1] = tile(1);
    p.Tiles[1][2] = tile(2);
    p.Tiles[2][2] = tile(3);
    // The board itself is not written here; the piece's tiles are kept in CurrentPiece and on the
    // screen.
    Game.CurrentPiece = p;
    Game.PieceX = int16_t(x);
    Game.PieceY = int16_t(y);
    DrawPiece(SquareX(x), SquareY(y), p);
}

}  // namespace coretest
