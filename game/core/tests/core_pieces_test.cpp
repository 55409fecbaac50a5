// The falling piece: shapes, moves and turns against walls and drops,
// hard drop, spawning.
#include <gtest/gtest.h>

#include "game/core/core.h"
#include "game/core/tests/core_fixture.h"
#include "platform/graph/graph.h"

using namespace game;
using namespace coretest;

namespace {

// Writes the tiles row by row, in the notation PlacePiece takes, so a start and an end position
// can be compared as text.
std::string TilesText(const Piece& p) {
    auto t = [](uint8_t v) { return v == NoTile ? '.' : char('0' + v); };
    return {t(p.Tiles[1][1]), t(p.Tiles[2][1]), t(p.Tiles[1][2]), t(p.Tiles[2][2])};
}

TEST(CorePieces, ShapeTable) {
    StartGame(true, false);
    // Each text is the upper row followed by the lower one: "X.XX" is a drop at the top left over
    // two drops. Entry 0 only pads the list, as shapes count from 1.
    const char* expected[6] = {"", "X.X.", "X.XX", ".XXX", "XXXX", "X..X"};
    for (int s = 1; s <= 5; ++s) {
        std::string got;
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 2; ++i) got += Game.ShapeTable[s][i][j] ? 'X' : '.';
        EXPECT_EQ(got, expected[s]) << "shape " << s;
    }
    // Pieces are random, so many are drawn; each must have a tile exactly where its shape has a
    // drop.
    for (int n = 0; n < 200; ++n) {
        Piece p;
        NewPiece(p);
        ASSERT_GE(p.Shape, 1);
        ASSERT_LE(p.Shape, 5);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) {
                uint8_t t = p.Tiles[i][j];
                ASSERT_EQ(t == NoTile, !Game.ShapeTable[p.Shape][i][j]);
                if (t != NoTile) {
                    ASSERT_TRUE(t >= 1 && t <= 3);
                }
            }
    }
}

// A sequence of moves from a start place; the place and tiles after it.
struct MoveCase {
    const char* name;
    // The top-left square of the piece, not of its first drop, so x can be -1 when the left column
    // is empty.
    int x, y;
    const char* tiles;
    const char* moves;  // L R D c (clockwise) a (counter-clockwise)
    int endX, endY;
    const char* endTiles;
};

// In the first case two clockwise turns take "1.2." through "21.." to ".2.1". Its drops are then
// in the right column, so four of the six left moves succeed, from 3 to -1, and the last two are
// refused with the drops in column 0. In the chimney, columns 3 to 5 are open: "11.." can go from
// 3 to 4 but no further, while "1.2." reaches 5.
const MoveCase kMoves[] = {
    {"shape 1 turned twice stands at -1", 3, 5, "1.2.", "ccLLLLLL", -1, 5, ".2.1"},
    {"a turn into the left wall fails", -1, 5, ".2.1", "ca", -1, 5, ".2.1"},
    {"the same turn one column in succeeds", 0, 5, ".2.1", "c", 0, 5, "..12"},
    {"a left column reaches column 8", 3, 5, "1.2.", "RRRRRRRR", 8, 5, "1.2."},
    {"a right column reaches column 0", 3, 5, ".1.2", "LLLLLLLL", -1, 5, ".1.2"},
    {"in the chimney: one right and back, never left", 3, -2, "11..", "LRRRL", 3, -2, "11.."},
    {"in the chimney a turn into the wall fails", 3, -2, "1.2.", "RRRc", 5, -2, "1.2."},
    {"counter-clockwise goes TL to BL", 3, 5, "12..", "a", 3, 5, "2.1."},
    {"four counter-clockwise turns come back", 3, 5, "12.3", "aaaa", 3, 5, "12.3"},
    {"down stops on the floor without landing", 3, 10, "1.2.", "DDDDD", 3, 12, "1.2."},
};

TEST(CorePieces, MovesAndTurns) {
    for (const MoveCase& c : kMoves) {
        // A fresh game for each case, so that no board content or pixels carry over from the one
        // before.
        StartGame(true, false);
        PlacePiece(c.x, c.y, c.tiles);
        for (const char* m = c.moves; *m; ++m) {
            switch (*m) {
                case 'L':
                    MoveLeft();
                    break;
                case 'R':
                    MoveRight();
                    break;
                case 'D':
                    MoveDown();
                    break;
                case 'c':
                    RotateClockwise();
                    break;
                case 'a':
                    RotateCounterClockwise();
                    break;
            }
        }
        EXPECT_EQ(Game.PieceX, c.endX) << c.name;
        EXPECT_EQ(Game.PieceY, c.endY) << c.name;
        EXPECT_EQ(TilesText(Game.CurrentPiece), c.endTiles) << c.name;
        EXPECT_EQ(Game.RoundOver, 0) << c.name << ": moving never lands";
        // Tiles never stand in a wall square, and the screen shows exactly
        // the piece: erase it and the shaft is black again.
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j)
                if (Game.CurrentPiece.Tiles[i][j] != NoTile) {
                    EXPECT_EQ(BoardAt(Game.PieceX + i - 1, Game.PieceY + j - 1).Content, CellEmpty)
                        << c.name;
                }
        // The erase is an XOR, so it leaves black only if the piece was drawn once, at this place
        // and with these tiles. A wrong erase during a move would show up as lit pixels.
        ErasePiece(SquareX(Game.PieceX), SquareY(Game.PieceY), Game.CurrentPiece);
        int lit = 0;
        // The shaft is 9 columns by 14 rows of 11 pixels: x 111 to 209 and y 31 to 184. The second
        // loop covers the chimney, 3 columns by 2 rows above it.
        for (int y = 31; y <= 184; ++y)
            for (int x = 111; x <= 209; ++x) lit += graph::GetPixel(int16_t(x), int16_t(y)) != 0;
        for (int y = 9; y <= 30; ++y)
            for (int x = 144; x <= 176; ++x) lit += graph::GetPixel(int16_t(x), int16_t(y)) != 0;
        EXPECT_EQ(lit, 0) << c.name << ": a move left pixels behind";
    }
}

TEST(CorePieces, EmptyCornersPassOverDrops) {
    // The diagonal slides down beside a column with its empty corner over
    // it; its lower drop then falls on by itself.
    StartGame(true, false);
    std::vector<std::string> rows(14, ".........");
    // Two colours alternate down the column, so its seven drops form no group and stay in place.
    for (int y = 7; y <= 13; ++y) rows[y] = y % 2 ? "3........" : "2........";
    LayBoard(rows);
    PlacePiece(0, 0, "1..1", 5);
    HardDrop();
    std::vector<std::string> want = rows;
    // The upper drop stops on row 6, above the column's top at row 7, and so holds the whole
    // piece. The lower drop joins the board at column 1, row 7, and SettleDrops takes it down to
    // row 13.
    want[6] = "1........";
    want[13] = "31.......";
    EXPECT_EQ(Joined(BoardText()), Joined(want));
}

TEST(CorePieces, HardDropFromTheChimneyReachesRow13) {
    StartGame(true, false);
    LayBoard(std::vector<std::string>(14, "........."));
    Game.FlameCount = 1;
    // The lower row is empty, so the piece's own row must go from -2 all the way to 13, one
    // further than a piece with a drop below could go.
    PlacePiece(3, -2, "12..", 1);
    // The fall itself takes no clock time; the time measured is the wait in SettleDrops after the
    // landing.
    const uint64_t before = Front().now;
    HardDrop();
    // The board is read here because PieceX and PieceY already belong to the next piece once
    // HardDrop returns.
    EXPECT_EQ(BoardAt(3, 13).Content, CellDrop);
    EXPECT_EQ(BoardAt(4, 13).Content, CellDrop);
    EXPECT_EQ(BoardAt(3, 13).Colour, 1);
    EXPECT_EQ(BoardAt(4, 13).Colour, 2);
    // The next piece is in the chimney and nothing was lost.
    EXPECT_EQ(Game.PieceX, 3);
    EXPECT_EQ(Game.PieceY, -2);
    EXPECT_EQ(Game.GameOver, 0);
    EXPECT_EQ(Front().now - before, 150u) << "one settle pass that finds nothing";
}

TEST(CorePieces, SpawnTakesTheNextPieceAndDrawsANewOne) {
    StartGame(true, false);
    NewPiece(Game.NextPiece);
    // Copied before the spawn, which replaces NextPiece with a new piece.
    const Piece next = Game.NextPiece;
    SpawnPiece();
    EXPECT_EQ(TilesText(Game.CurrentPiece), TilesText(next));
    EXPECT_EQ(Game.PieceX, 3);
    EXPECT_EQ(Game.PieceY, -2);
    // The Next box shows the new next piece.
    int lit = 0;
    // These are the 22 by 22 pixels of the piece itself, inside the one-pixel rim of the refilled
    // box.
    for (int y = 153; y < 175; ++y)
        for (int x = 266; x < 288; ++x) lit += graph::GetPixel(int16_t(x), int16_t(y)) != 0;
    EXPECT_GT(lit, 0);
}

}  // namespace
