// The game core of PYROCATACLYSM: the shaft, its flames and drops, the
// falling piece, the rules that put groups out, the game loop with its two
// timers, the playing screen and the boxes that steer a game.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// ---------------------------------------------------------------- the field
// Content codes of a square. Only CellEmpty counts as free.
constexpr uint8_t CellEmpty = 99;  // 'c'
constexpr uint8_t CellWall = 88;   // 'X'
constexpr uint8_t CellFlame = 1;
constexpr uint8_t CellDrop = 2;
// An empty square of a piece.
constexpr uint8_t NoTile = 99;

constexpr int MinGroup = 5;    // squares of one colour that vanish together
constexpr int MaxFlames = 84;  // records in the flame table

// The board spans columns -1..9 and rows -2..14: the shaft is columns 0..8,
// rows 0..13, the chimney columns 3..5, rows -2..-1; the rest is wall.
constexpr int BoardLeft = -1, BoardRight = 9, BoardTop = -2, BoardBottom = 14;
constexpr int BoardColumns = BoardRight - BoardLeft + 1;
constexpr int BoardRows = BoardBottom - BoardTop + 1;

struct Cell {
    uint8_t Content = CellEmpty;
    uint8_t Colour = 0;
};

struct FlameRecord {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Look = 1;
    uint8_t Active = 0;
    int16_t Colour = 0;
};

// Tiles[i][j]: i the column in the piece (1 left, 2 right), j the row (1
// top, 2 bottom); index 0 is unused so the code reads like the rules.
struct Piece {
    uint8_t Shape = 1;
    uint8_t Tiles[3][3] = {};
};

// Screen place of square (x, y), and the size of a square.
constexpr int16_t SquareSize = 11;
constexpr int16_t SquareX(int x) {
    return int16_t(111 + 11 * x);
}
constexpr int16_t SquareY(int y) {
    return int16_t(31 + 11 * y);
}

// ---------------------------------------------------------------- run state
// Everything the game core keeps for a run. One instance; tests reset it
// with `Game = GameState{}`.
struct GameState {
    Cell Board[BoardColumns][BoardRows] = {};
    FlameRecord Flames[MaxFlames + 1] = {};  // records 1..84
    int16_t FlameCount = 0;
    bool ShapeTable[6][3][3] = {};  // [shape 1..5][column 1..2][row 1..2]
    Piece CurrentPiece = {};
    Piece NextPiece = {};
    int16_t PieceX = 3;
    int16_t PieceY = -2;

    uint8_t Level = 1;
    int32_t Score = 0;
    int32_t TopScore = 0;

    // Flags of the game loop, 0 or 1.
    uint8_t RoundOver = 0;
    uint8_t GameOver = 0;
    uint8_t RestartRequested = 0;
    uint8_t QuitRequested = 0;
    uint8_t GodLevelChosen = 0;
    uint8_t InGame = 0;
};
extern GameState Game;

// The square at column x, row y (x -1..9, y -2..14).
inline Cell& BoardAt(int x, int y) {
    return Game.Board[x - BoardLeft][y - BoardTop];
}

// ---------------------------------------------------------------- chance
// Seeds the generator; every random choice draws through Random.
void SeedRandom(uint32_t seed);
// 0..n-1: a uniform r in [0,1) times n, truncated.
int Random(int n);

// ---------------------------------------------------------------- board.cpp
void NewGame();
void LevelSetup();
void ClearShaft();
void ResetBoard();
void PlaceFlames();
int16_t FlamesForLevel(int level);

// ---------------------------------------------------------------- pieces.cpp
void InitShapes();
void NewPiece(Piece& piece);
void DrawNextPiece();
void DrawPiece(int16_t x, int16_t y, const Piece& piece);
void ErasePiece(int16_t x, int16_t y, const Piece& piece);
void DrawFlame(int16_t x, int16_t y, int16_t look, int16_t color);
void SpawnPiece();
bool SpawnBlocked(int column, int row);

bool CanMoveLeft(int column, int row);
bool CanMoveRight(int column, int row);
bool CanMoveDown(int column, int row);
bool CanRotateClockwise(int column, int row);
bool CanRotateCounterClockwise(int column, int row);
bool CanFall(int column, int row);
void MoveLeft();
void MoveRight();
void MoveDown();
void RotateClockwise();
void RotateCounterClockwise();
void HardDrop();
void FallStep();

// ---------------------------------------------------------------- settle.cpp
void SettleDrops(bool& moved);
void CheckGroups(bool& found);
void FindGroup(int column, int row, bool& found);
void NewFlame();
bool InPieceBox(int column, int row);

// ---------------------------------------------------------------- game_loop.cpp
// Hundredths from `mark` to `now`, taken across midnight when the clock has
// wrapped since (the difference is kept within half a day either way).
int32_t ElapsedSince(int32_t now, int32_t mark);
void PlayGame();
void IdleMenu();
void DispatchCommand();
// One pass of the poll loop of a level.
void PollPass();

// ---------------------------------------------------------------- status_panel.cpp
void ShowFlameCount();
void ShowLevel();
void ShowScore();
void ShowTopScore();
void DrawBackground();
void DrawPauseControl();
void DrawSoundMark();

// ---------------------------------------------------------------- boxes.cpp
void StartLevelBox();
void RoundEndBox();
void RestartBox(bool askRestart);
void GodLevelBox();
void QuitBox();
void PauseBox();

// ---------------------------------------------------------------- title.cpp
// 1: sound effects on. PlayGame sets it; F2 toggles it.
extern uint8_t SoundOn;
void TitleScreen();
void ReturningToShell();
void ToggleSound();

}  // namespace game
