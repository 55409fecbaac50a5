// The shaft: new games, level set-up, walls and the first flames.
#include <random>

#include "game/core/core.h"
#include "game/kit/clocks.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"

namespace game {

GameState Game = {};

namespace {
// Default-constructed, it yields the same sequence in each run until SeedRandom is called.
std::mt19937 generator;
}

void SeedRandom(uint32_t seed) {
    generator.seed(seed);
}

// As r stays below 1, the result never reaches n: r = 0.9 with n = 3 gives 2.7, cut to 2.
int Random(int n) {
    // r = a 32-bit draw / 2^32 lies in [0, 1).
    double r = double(generator()) / 4294967296.0;
    return int(r * n);
}

// Level 1 gives 4 flames and level 20 gives 61, where the count levels off, below MaxFlames.
int16_t FlamesForLevel(int level) {
    return int16_t(level <= 20 ? 3 * level + 1 : 61);
}

void NewGame() {
    Game.GameOver = 0;
    Game.RestartRequested = 0;
    Game.Score = 0;
    Game.TopScore = HighScoreTable[0].Score;
    // A GOD level just chosen, or the level the last game ended on, stays.
    if (Game.GodLevelChosen == 0) Game.Level = 1;
}

void ClearShaft() {
    HideMouse();
    // The first two fills cross, leaving the four corner pixels alone; the third clears the
    // chimney.
    FillWithRole(111, 30, 209, 185, 0);
    FillWithRole(110, 31, 210, 184, 0);
    FillWithRole(143, 0, 177, 30, 0);
    ShowMouse();
}

void ResetBoard() {
    ClearShaft();
    for (int x = BoardLeft; x <= BoardRight; ++x) {
        for (int y = BoardTop; y <= BoardBottom; ++y) {
            bool shaft = x >= 0 && x <= 8 && y >= 0 && y <= 13;
            BoardAt(x, y) = Cell{shaft ? CellEmpty : CellWall, 0};
        }
    }
    // Opens the chimney, which the loop above has just made wall.
    for (int x = 3; x <= 5; ++x) {
        BoardAt(x, -2).Content = CellEmpty;
        BoardAt(x, -1).Content = CellEmpty;
    }
}

void PlaceFlames() {
    for (int i = 1; i <= Game.FlameCount; ++i) {
        FlameRecord& f = Game.Flames[i];
        f.Active = 1;
        f.Look = int16_t(1 + Random(2));
        // Draws again until the square is free. Rows 3 to 13 hold 99 squares, more than the 61
        // flames at most, so a freshly reset board always has room.
        do {
            f.X = int16_t(Random(9));
            f.Y = int16_t(3 + Random(11));
        } while (BoardAt(f.X, f.Y).Content != CellEmpty);
        f.Colour = int16_t(1 + Random(3));
        // Marked at once, so later flames cannot land here.
        BoardAt(f.X, f.Y) = Cell{CellFlame, uint8_t(f.Colour)};
    }
}

void LevelSetup() {
    ClearShaft();
    ResetBoard();
    Game.RoundOver = 0;
    DrawPauseControl();
    Game.FlameCount = FlamesForLevel(Game.Level);
    PlaceFlames();
    for (int i = 1; i <= Game.FlameCount; ++i) {
        const FlameRecord& f = Game.Flames[i];
        if (f.Active) DrawFlame(SquareX(f.X), SquareY(f.Y), f.Look, f.Colour);
    }
    ShowScore();
    ShowTopScore();
    ShowFlameCount();
    ShowLevel();
    NewPiece(Game.NextPiece);
    DrawNextPiece();
    StartLevelBox();
    SpawnPiece();
    // Taken after the start box has closed, so the player's wait there does not count towards the
    // first new flame.
    GameClocks.LastNewFlame = CurrentHundredths();
}

}  // namespace game
