// The rules on boards given as text: groups, flames, scores, the settle
// cascade, flame set-up and new flames.
#include <gtest/gtest.h>

#include <set>

#include "game/core/core.h"
#include "game/core/tests/core_fixture.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "platform/graph/graph.h"

using namespace game;
using namespace coretest;

namespace {

// The 14 shaft rows, given from the bottom up to the last row that matters.
std::vector<std::string> Rows(std::vector<std::string> bottom) {
    // At most 14 rows may be passed: the subtraction is unsigned, and a longer list would wrap
    // round to a huge count.
    std::vector<std::string> rows(14 - bottom.size(), ".........");
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    return rows;
}

// Every empty shaft square shows black; every taken one shows something.
void ExpectScreenMatchesBoard(const char* name) {
    // One pixel that is not colour 0 among a square's 11 by 11 makes it lit. The check finds tiles
    // left behind or not drawn, but not a tile in the wrong colour. The chimney rows above row 0
    // are not looked at.
    for (int x = 0; x <= 8; ++x)
        for (int y = 0; y <= 13; ++y) {
            bool lit = false;
            for (int py = 0; py < 11; ++py)
                for (int px = 0; px < 11; ++px)
                    if (graph::GetPixel(int16_t(SquareX(x) + px), int16_t(SquareY(y) + py)) != 0)
                        lit = true;
            EXPECT_EQ(lit, BoardAt(x, y).Content != CellEmpty)
                << name << ": square " << x << "," << y << " on screen disagrees with the board";
        }
}

// One landing and what it must leave behind. The game starts with a score of zero, so scoreGain is
// also the total expected in both Score and TopScore. A case that wins the round expects
// levelAfter to be one more than level.
struct LandingCase {
    const char* name;
    int level;
    std::vector<std::string> board;  // bottom rows
    int x, y;                        // where the piece stands when it lands
    const char* tiles;               // TL TR BL BR
    std::vector<std::string> after;  // bottom rows after the landing
    int32_t scoreGain;
    int flamesAfter;
    bool roundOver;
    int levelAfter;
};

// Scores follow 5 x level x squares x flames: five squares with one flame on level 1 give 25,
// twelve with three flames on level 4 give 720. When those are the last flames the level is raised
// first, so the same group gives 5 x 5 x 12 x 3 = 900. In the cascade case five 1s vanish from row
// 12 for nothing, then the column of four 2s drops a row onto the B and scores 25. Flames alone
// stay because CheckGroups starts its searches from drops.
const LandingCase kLandings[] = {
    {"four drops and a flame make five",
     1,
     {"A111....B"},
     4,
     12,
     "2.1.",
     {"....2...B"},
     25,
     1,
     false,
     1},
    {"four squares of a colour stay",
     1,
     {"A11....B."},
     3,
     12,
     "2.1.",
     {"...2.....", "A111...B."},
     0,
     2,
     false,
     1},
    {"five drops without a flame vanish and score nothing",
     1,
     {"1111....B"},
     4,
     12,
     "2.1.",
     {"....2...B"},
     0,
     1,
     false,
     1},
    {"a group of flames alone is never searched",
     1,
     {"AAAAA...B"},
     6,
     12,
     "2.2.",
     {"......2..", "AAAAA.2.B"},
     0,
     6,
     false,
     1},
    {"two flames join three drops",
     1,
     {"AA1.....B"},
     3,
     12,
     "1.1.",
     {"........B"},
     50,
     1,
     false,
     1},
    {"two colours put out by one landing",
     1,
     {"1...2....", "11..22..A"},
     2,
     12,
     "1212",
     {"........A"},
     0,
     1,
     false,
     1},
    {"the cascade puts out a second group",
     1,
     {"2........", "2........", "2........", "2........", "1111.....", "B333....C"},
     4,
     12,
     "1.3.",
     {".3333...C"},
     25,
     1,
     false,
     1},
    {"twelve squares with three flames on level 4",
     4,
     {"B........", "11.......", "AAA111111"},
     2,
     12,
     "1...",
     {"B........", ".........", "........."},
     720,
     1,
     false,
     4},
    {"the last three flames score with the next level",
     4,
     {"11.......", "AAA111111"},
     2,
     12,
     "1...",
     {".........", "........."},
     900,
     0,
     true,
     5},
    {"a group reaches up into chimney row -2",
     1,
     {"....1....", "....1....", "....A....", "....2....", "....3....", "....2....", "....3....",
      "....2....", "....3....", "....2....", "....3....", "....2....", "....3....", "....2...B"},
     4,
     -2,
     "1.1.",
     {".........", ".........", ".........", "....2....", "....3....", "....2....", "....3....",
      "....2....", "....3....", "....2....", "....3....", "....2....", "....3....", "....2...B"},
     25,
     1,
     false,
     1},
    {"a diagonal piece in the chimney: its drop in row -2 falls through row -1",
     1,
     {"....1....", "....1....", "....1....", "....A....", "....2....", "....3....", "....2....",
      "....3....", "....2....", "....3....", "....2....", "....3....", "....2....", "....3...B"},
     3,
     -2,
     "1..1",
     {".........", ".........", ".........", ".........", "....2....", "....3....", "....2....",
      "....3....", "....2....", "....3....", "....2....", "....3....", "....2....", "...13...B"},
     25,
     1,
     false,
     1},
};

TEST(CoreRules, LandingsPutOutGroupsAndScore) {
    for (const LandingCase& c : kLandings) {
        StartGame(true, false);
        Game.Level = uint8_t(c.level);
        LayBoard(Rows(c.board));
        // Draws the field with the old top score, so that the comparison below can tell whether
        // the landing redrew it.
        ShowTopScore();
        const int flamesBefore = Game.FlameCount;
        PlacePiece(c.x, c.y, c.tiles);
        FallStep();
        EXPECT_EQ(Joined(BoardText()), Joined(Rows(c.after))) << c.name;
        EXPECT_EQ(Game.Score, c.scoreGain) << c.name;
        EXPECT_EQ(Game.FlameCount, c.flamesAfter) << c.name << " (from " << flamesBefore << ")";
        EXPECT_EQ(Game.RoundOver != 0, c.roundOver) << c.name;
        EXPECT_EQ(Game.Level, c.levelAfter) << c.name;
        EXPECT_EQ(Game.TopScore, c.scoreGain) << c.name;
        // The Top Score field already shows it, as drawing it afresh does.
        const std::vector<uint8_t> shown(graph::Pixels(), graph::Pixels() + 320 * 200);
        // Redraws the field from the present value. The loops then compare the box that
        // ShowTopScore refills, 263..293 by 126..136, with the copy taken before, at 320 bytes a
        // row.
        ShowTopScore();
        int stale = 0;
        for (int y = 126; y <= 136; ++y)
            for (int x = 263; x <= 293; ++x)
                stale += shown[y * 320 + x] != graph::Pixels()[y * 320 + x];
        EXPECT_EQ(stale, 0) << c.name << ": the Top Score field was not redrawn";
        ExpectScreenMatchesBoard(c.name);
    }
}

TEST(CoreRules, ScoresUseThirtyTwoBits) {
    // 46 squares with 30 flames on level 200: 5 x 200 x 46 x 30 = 1,380,000.
    StartGame(true, false);
    Game.Level = 200;
    // Starts at 1,998,620,000, so the group brings the total to exactly 2,000,000,000, still below
    // the signed 32-bit limit of 2,147,483,647.
    Game.Score = 2000000000 - 1380000;
    LayBoard(Rows({"BBBBBBBBB", "BBBBBBBBB", "BBBBBBBBB", "BBB222222", "222222222"}));
    // Must follow LayBoard, which sets the count to the 30 flames laid. With 40 the group leaves
    // 10; with 30 it would reach zero, raise the level to 201 and change the score.
    Game.FlameCount = 40;  // more burn elsewhere, so the level goes on
    PlacePiece(8, 8, "2...");
    FallStep();
    EXPECT_EQ(Game.Score, 2000000000);
}

TEST(CoreRules, LastFlameAndBlockedChimneyLoseTheGame) {
    StartGame(true, false);
    Game.Level = 3;
    // The piece's lower 1 completes A111 to five squares, which puts out the single counted flame
    // and wins level 3.
    LayBoard(Rows({"A111....."}));
    // The chimney is taken where the next piece appears (by something
    // that does not fall, so the settling leaves it there).
    BoardAt(3, -1) = Cell{CellFlame, 3};
    // These two cells are in neither FlameCount nor the flame table, so the count still reaches
    // zero with them on the board. Two squares of colour 3 are also too few to go out as a group.
    BoardAt(4, -1) = Cell{CellFlame, 3};
    Game.NextPiece = Piece{4, {{}, {0, 1, 1}, {0, 2, 2}}};
    PlacePiece(4, 12, "2.1.");
    FallStep();
    EXPECT_EQ(Game.Level, 4) << "the level was won";
    EXPECT_EQ(Game.RoundOver, 1);
    EXPECT_EQ(Game.GameOver, 1) << "and yet the game is lost";
    // The piece that could not come in is drawn in the chimney.
    int lit = 0;
    // The area is 22 by 22 pixels, two squares of 11 each way, which is the size of a whole piece.
    for (int py = 9; py < 31; ++py)
        for (int px = 144; px < 166; ++px) lit += graph::GetPixel(int16_t(px), int16_t(py)) != 0;
    EXPECT_GT(lit, 100);
}

// A pass scans from the bottom up, so the 2 leaves row 10 before the 1 above it is looked at, and
// both move one row in the same pass. From rows 9 and 10 they reach rows 12 and 13 after three
// passes.
TEST(CoreRules, SettlingFallsOneRowAPassWithAWaitEach) {
    StartGame(true, false);
    LayBoard(Rows({"1........", "2........", ".........", ".........", "........."}));
    const uint64_t before = Front().now;
    bool moved = false;
    SettleDrops(moved);
    EXPECT_TRUE(moved);
    EXPECT_EQ(Joined(BoardText()), Joined(Rows({"1........", "2........"})));
    // Three passes move the column, the fourth finds nothing: 4 x 150 ms.
    EXPECT_EQ(Front().now - before, 600u);
    // SettleDrops sets the flag on a move but does not clear it, so it has to be cleared here
    // before the second call.
    moved = false;
    SettleDrops(moved);
    EXPECT_FALSE(moved);
}

TEST(CoreRules, FlameCountPerLevelAndPlaces) {
    struct Case {
        int level, flames;
    } cases[] = {{1, 4}, {7, 22}, {19, 58}, {20, 61}, {21, 61}, {40, 61}};
    // The expected counts are 3 x level + 1, held at 61 from level 20 on: level 7 gives 22, level
    // 19 gives 58. Twenty seeds a level try different placings.
    for (const Case& c : cases) {
        EXPECT_EQ(FlamesForLevel(c.level), c.flames) << "level " << c.level;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            StartGame(true, false, seed);
            Game.Level = uint8_t(c.level);
            ResetBoard();
            // PlaceFlames is given no number, so the count is set before the call.
            Game.FlameCount = FlamesForLevel(c.level);
            PlaceFlames();
            std::set<std::pair<int, int>> squares;
            int onBoard = 0;
            for (int x = 0; x <= 8; ++x)
                for (int y = 0; y <= 13; ++y)
                    if (BoardAt(x, y).Content == CellFlame) {
                        ++onBoard;
                        EXPECT_GE(y, 3) << "level " << c.level << " seed " << seed;
                    }
            for (int i = 1; i <= Game.FlameCount; ++i) {
                const FlameRecord& f = Game.Flames[i];
                squares.insert({f.X, f.Y});
                EXPECT_EQ(BoardAt(f.X, f.Y).Colour, f.Colour);
                EXPECT_TRUE(f.Look == 1 || f.Look == 2);
            }
            EXPECT_EQ(onBoard, c.flames) << "level " << c.level << " seed " << seed;
            // The set drops repeated squares, so two records on one square would make it smaller
            // than the count. Together with onBoard this ties each record to a flame of its own on
            // the board.
            EXPECT_EQ(int(squares.size()), c.flames) << "two flames share a square";
        }
    }
}

TEST(CoreRules, NewFlameAvoidsThePieceAndEndsWhenNothingIsFree) {
    // Only the squares inside the piece's box are free: no flame, no hang,
    // and the timer starts again.
    StartGame(true, false);
    std::vector<std::string> full(14, "222222222");
    // Rows 0 to 2 are left empty on purpose: a new flame may take rows 3 to 13, so these must not
    // count as free.
    for (int y = 0; y < 3; ++y) full[y] = ".........";
    full[5] = "22..22222";
    full[6] = "22..22222";
    LayBoard(full);
    // A piece without tiles still has its two by two box, here columns 2 and 3 of rows 5 and 6,
    // exactly the gaps left in the board.
    PlacePiece(2, 5, "....");
    Front().now = 5000;
    NewFlame();
    EXPECT_EQ(Game.FlameCount, 0);
    // The virtual clock counts from noon, so 5000 ms later is 43,205,000 ms of the day, or
    // 4,320,500 hundredths.
    EXPECT_EQ(GameClocks.LastNewFlame, int32_t((12 * 3600 * 1000 + 5000) / 10));

    // With one square outside the box free, that is where it goes.
    full[7] = "2222.2222";
    LayBoard(full);
    PlacePiece(2, 5, "....");
    // NewFlame draws squares at random until one fits. Only (4, 7) of the 99 in rows 3 to 13 does,
    // so this also covers many rejected draws.
    NewFlame();
    EXPECT_EQ(Game.FlameCount, 1);
    EXPECT_EQ(BoardAt(4, 7).Content, CellFlame);
}

TEST(CoreRules, NewFlameWithEveryRecordTakenLightsNothing) {
    StartGame(true, false);
    LayBoard(Rows({"A........"}));
    // Nearly the whole board is free, so the full table is the one reason left for lighting
    // nothing.
    for (int i = 1; i <= MaxFlames; ++i) Game.Flames[i].Active = 1;  // left from earlier games
    NewFlame();
    EXPECT_EQ(Game.FlameCount, 1);
    int flames = 0;
    for (int x = 0; x <= 8; ++x)
        for (int y = 0; y <= 13; ++y) flames += BoardAt(x, y).Content == CellFlame;
    EXPECT_EQ(flames, 1);
}

TEST(CoreRules, GroupsReachTheChimneyRows) {
    // A column of drops up into the chimney is one group.
    StartGame(true, false);
    LayBoard(Rows({"...1.....", "...1.....", "...1.....", "...1.....", "...1.....", "...1.....",
                   "...1.....", "...1.....", "...1.....", "...1.....", "...1.....", "...1.....",
                   "...1.....", "...3....A"}));
    // LayBoard covers rows 0 to 13, so the chimney square is set by hand. It joins the 13 drops in
    // rows 0 to 12 to make a group of 14.
    BoardAt(3, -1) = Cell{CellDrop, 1};
    bool found = false;
    // Calling FindGroup directly leaves out settling, and the search starts in the chimney and has
    // to work downwards. The 3 in row 13 differs in colour and stays.
    FindGroup(3, -1, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(BoardAt(3, -1).Content, CellEmpty);
    EXPECT_EQ(BoardAt(3, 0).Content, CellEmpty);
    EXPECT_EQ(BoardAt(3, 13).Content, CellDrop);
}

}  // namespace
