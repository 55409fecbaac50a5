// The falling piece: shapes, drawing, moving, turning and landing.
#include "game/core/core.h"
#include "game/core/core_draw.h"
#include "game/kit/clocks.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"

namespace game {

// Must run before the first NewPiece, which would otherwise find every square empty.
void InitShapes() {
    // [shape][column][row]: X marks a square with a drop.
    static const char* const rows[6][2] = {
        {"..", ".."}, {"X.", "X."}, {"X.", "XX"}, {".X", "XX"}, {"XX", "XX"}, {"X.", ".X"},
    };
    // The strings are written row by row, so the indices swap: rows[3][0][0] is '.', which leaves
    // column 1, row 1 of shape 3 empty. Entry 0 only fills the unused index.
    for (int s = 1; s <= 5; ++s)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) Game.ShapeTable[s][i][j] = rows[s][j - 1][i - 1] == 'X';
}

// Draws the shape 1..5 first, then a colour 1..3 for each square with a drop. Empty squares use up
// no random number.
void NewPiece(Piece& piece) {
    piece.Shape = uint8_t(1 + Random(5));
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            piece.Tiles[i][j] =
                Game.ShapeTable[piece.Shape][i][j] ? uint8_t(1 + Random(3)) : NoTile;
}

namespace {
// The exclusive-or put wipes a drop by laying the same image over itself. It works only with the
// very tiles and place last drawn, so callers erase before they change either.
void PutPiece(int16_t x, int16_t y, const Piece& piece, bool xorPut) {
    HideMouse();
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            if (piece.Tiles[i][j] != NoTile)
                PutTile(int16_t(x + 11 * (i - 1)), int16_t(y + 11 * (j - 1)), piece.Tiles[i][j],
                        xorPut);
    ShowMouse();
}

// True when every drop of the current piece, with the piece's top-left
// square at (column + dx, row + dy), stands on a free square. The piece's
// empty squares may lie over anything, walls included.
bool DropsFit(int column, int row, int dx, int dy) {
    // BoardAt checks no range; the NoTile test before it keeps empty squares from being looked up.
    // A piece whose left column is empty may stand at column -1, and on a move left that column
    // would lie at -2, off the board.
    const Piece& p = Game.CurrentPiece;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            if (p.Tiles[i][j] != NoTile &&
                BoardAt(column + i - 1 + dx, row + j - 1 + dy).Content != CellEmpty)
                return false;
    return true;
}

// Turning: the board square (column offset, row offset) each piece square
// moves to. Clockwise TL->TR->BR->BL->TL; counter-clockwise the reverse.
struct Offset {
    int i, j;
};
// kClockwise[i][j] = where the drop at piece square (i, j) goes.
constexpr Offset kClockwise[3][3] = {{}, {{}, {2, 1}, {1, 1}}, {{}, {2, 2}, {1, 2}}};
// Undoes kClockwise: there (1, 1) goes to (2, 1), here (2, 1) goes back to (1, 1).
constexpr Offset kCounter[3][3] = {{}, {{}, {1, 2}, {2, 2}}, {{}, {1, 1}, {2, 1}}};

// The piece turns within its own 2x2 box and is never pushed aside to make room. Its drops join
// the board only on landing, so it cannot block itself.
bool CanTurn(int column, int row, const Offset (&to)[3][3]) {
    const Piece& p = Game.CurrentPiece;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            if (p.Tiles[i][j] != NoTile &&
                BoardAt(column + to[i][j].i - 1, row + to[i][j].j - 1).Content != CellEmpty)
                return false;
    return true;
}

void Turn(const Offset (&to)[3][3]) {
    Piece& p = Game.CurrentPiece;
    // A copy is needed because each square is read after others have been written. All four
    // squares move, the empty ones too, so no old drop is left behind.
    Piece turned = p;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) turned.Tiles[to[i][j].i][to[i][j].j] = p.Tiles[i][j];
    ErasePiece(SquareX(Game.PieceX), SquareY(Game.PieceY), p);
    p = turned;
    DrawPiece(SquareX(Game.PieceX), SquareY(Game.PieceY), p);
}

// Does no checking: the caller must have tested the new place.
void Shift(int dx, int dy) {
    ErasePiece(SquareX(Game.PieceX), SquareY(Game.PieceY), Game.CurrentPiece);
    Game.PieceX = int16_t(Game.PieceX + dx);
    Game.PieceY = int16_t(Game.PieceY + dy);
    DrawPiece(SquareX(Game.PieceX), SquareY(Game.PieceY), Game.CurrentPiece);
}
}  // namespace

void DrawPiece(int16_t x, int16_t y, const Piece& piece) {
    PutPiece(x, y, piece, false);
}
void ErasePiece(int16_t x, int16_t y, const Piece& piece) {
    PutPiece(x, y, piece, true);
}

// Note the order: look comes before colour here, but after it in PutFlameTile.
void DrawFlame(int16_t x, int16_t y, int16_t look, int16_t color) {
    HideMouse();
    PutFlameTile(x, y, color, look);
    ShowMouse();
}

void DrawNextPiece() {
    HideMouse();
    // Drawing skips empty squares, so the last piece must be cleared first. The field is 24 pixels
    // square and leaves one pixel around the 22 of the piece.
    FillWithRole(265, 152, 288, 175, 0);
    ShowMouse();
    DrawPiece(266, 153, Game.NextPiece);
}

bool SpawnBlocked(int column, int row) {
    return !DropsFit(column, row, 0, 0);
}

void SpawnPiece() {
    Game.PieceX = 3;
    Game.PieceY = -2;
    // NextPiece must already be filled when the first piece of a game is spawned.
    Game.CurrentPiece = Game.NextPiece;
    NewPiece(Game.NextPiece);
    DrawNextPiece();
    GameClocks.LastFall = CurrentHundredths();
    DrawPiece(SquareX(Game.PieceX), SquareY(Game.PieceY), Game.CurrentPiece);
    if (SpawnBlocked(Game.PieceX, Game.PieceY)) {
        // The building is full up to the chimney; the piece stays drawn.
        Game.RoundOver = 1;
        Game.GameOver = 1;
    }
}

bool CanMoveLeft(int column, int row) {
    return DropsFit(column, row, -1, 0);
}
bool CanMoveRight(int column, int row) {
    return DropsFit(column, row, 1, 0);
}
// Serves the Down key alone; a blocked move does nothing, and the landing is left to FallStep.
bool CanMoveDown(int column, int row) {
    return DropsFit(column, row, 0, 1);
}
bool CanRotateClockwise(int column, int row) {
    return CanTurn(column, row, kClockwise);
}
bool CanRotateCounterClockwise(int column, int row) {
    return CanTurn(column, row, kCounter);
}

bool CanFall(int column, int row) {
    const Piece& p = Game.CurrentPiece;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            if (p.Tiles[i][j] != NoTile) {
                // Row 13 is the lowest of the shaft. With a drop in its lower half the piece stops
                // at row 12, since 12 + 2 - 1 = 13; with drops only in the upper half it reaches
                // row 13.
                if (row + j - 1 >= 13) return false;
                if (BoardAt(column + i - 1, row + j).Content != CellEmpty) return false;
            }
    return true;
}

void MoveLeft() {
    if (CanMoveLeft(Game.PieceX, Game.PieceY)) Shift(-1, 0);
}
void MoveRight() {
    if (CanMoveRight(Game.PieceX, Game.PieceY)) Shift(1, 0);
}
void MoveDown() {
    if (CanMoveDown(Game.PieceX, Game.PieceY)) Shift(0, 1);
}
void RotateClockwise() {
    if (CanRotateClockwise(Game.PieceX, Game.PieceY)) Turn(kClockwise);
}
void RotateCounterClockwise() {
    if (CanRotateCounterClockwise(Game.PieceX, Game.PieceY)) Turn(kCounter);
}

void FallStep() {
    if (CanFall(Game.PieceX, Game.PieceY)) {
        Shift(0, 1);
        return;
    }
    // Landing: the drops join the board where they are drawn.
    const Piece& p = Game.CurrentPiece;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            if (p.Tiles[i][j] != NoTile)
                BoardAt(Game.PieceX + i - 1, Game.PieceY + j - 1) = Cell{CellDrop, p.Tiles[i][j]};
    // The result of this first check is not tested, as a drop landed over a gap has to settle even
    // when no group went out.
    bool found = false;
    CheckGroups(found);
    // Settle cascade: loose drops fall, then the groups they form go out.
    for (;;) {
        bool moved = false;
        SettleDrops(moved);
        // The cascade ends when nothing fell, or when the check after a fall reports no group.
        if (!moved) break;
        CheckGroups(found);
        if (!found) break;
    }
    // Comes after the cascade, so the new piece is tested against the settled board. It also
    // overwrites CurrentPiece, to which p refers.
    SpawnPiece();
    // Keys pressed during the cascade must not steer the new piece.
    FlushKeyboard();
}

void HardDrop() {
    // Erased while PieceY still holds the drawn row; the rows in between are passed without
    // drawing.
    ErasePiece(SquareX(Game.PieceX), SquareY(Game.PieceY), Game.CurrentPiece);
    while (CanFall(Game.PieceX, Game.PieceY)) Game.PieceY = int16_t(Game.PieceY + 1);
    DrawPiece(SquareX(Game.PieceX), SquareY(Game.PieceY), Game.CurrentPiece);
    // CanFall is false by now, so this call lands the piece at once instead of waiting for the
    // fall timer.
    FallStep();
}

}  // namespace game
