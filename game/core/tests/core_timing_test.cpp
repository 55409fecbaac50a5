// The two game timers on the virtual clock: falls, landings, a held mouse
// button, boxes that freeze the clocks, new flames, midnight.
#include <gtest/gtest.h>

#include "game/core/core.h"
#include "game/core/tests/core_fixture.h"
#include "game/kit/clocks.h"
#include "game/kit/widgets.h"
#include "platform/graph/graph.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/test_hooks.h"

using namespace game;
using namespace coretest;

namespace {

// An empty shaft with one flame far off, a piece just spawned.
void StartLevel(int level, bool mouse = false, uint32_t startOfDayMs = 12u * 3600u * 1000u) {
    StartGame(true, mouse);
    // Moved before the piece is spawned and the marks are set, since they are all read from this
    // clock. The default is noon, 43200000 ms, which keeps the other tests away from midnight.
    Front().startOfDayMs = startOfDayMs;
    Game.Level = uint8_t(level);
    std::vector<std::string> rows(14, ".........");
    rows[13] = "........A";
    LayBoard(rows);
    SpawnPiece();
    // Both marks start at the present moment, so a test can count from StartLevel on.
    GameClocks.LastNewFlame = CurrentHundredths();
    Now = CurrentHundredths();
}

// Runs passes until the piece has fallen `count` times (or landed); the
// hundredths after `from` at which each fall happened.
std::vector<int32_t> Falls(int count, int32_t from) {
    std::vector<int32_t> at;
    // A fall is noticed as a change of row. Landing counts too, because the next piece starts at
    // another row, and a pass that moves several rows counts once.
    int16_t y = Game.PieceY;
    while (int(at.size()) < count) {
        PollPass();
        if (Game.PieceY != y) {
            // Measured with ElapsedSince and not by subtracting, so the times stay right when the
            // clock wraps at midnight.
            at.push_back(ElapsedSince(Now, from));
            y = Game.PieceY;
        }
    }
    return at;
}

// The first fall comes once more than T has passed, the later ones every P. Level 10 has T = 30
// and P = 40, giving 31, 71 and 111. The rows fit P = 50 - level, while T shrinks to 10 by level
// 20 and stays there.
TEST(CoreTiming, FallsWaitMoreThanTFirstThenEveryP) {
    struct Case {
        int level;
        std::vector<int32_t> falls;
    } cases[] = {
        {1, {49, 98, 147}}, {10, {31, 71, 111}}, {20, {11, 41, 71}},
        {25, {11, 36, 61}}, {40, {11, 21, 31}},
    };
    for (const Case& c : cases) {
        StartLevel(c.level);
        // Just after a spawn, LastFall holds the moment from which the first wait is counted.
        const int32_t spawn = GameClocks.LastFall;
        EXPECT_EQ(Falls(3, spawn), c.falls) << "level " << c.level;
    }
}

TEST(CoreTiming, FromLevel50EveryPassFalls) {
    StartLevel(60);
    const int16_t y = Game.PieceY;
    // The first fall still waits for 10 hundredths; from then on each pass.
    Falls(1, GameClocks.LastFall);
    PollPass();
    PollPass();
    // One row from the fall awaited above and one from each of the two passes.
    EXPECT_EQ(Game.PieceY, y + 3);
}

TEST(CoreTiming, ATimerLandingWaitsPPlusTAHardDropOnlyT) {
    StartLevel(1);
    PlacePiece(3, 12, "1.2.");
    // Land it by the timer; a key typed in the landing's wait (the fall at
    // 490 ms, then 150 ms) goes with it.
    Front().KeyAt(Front().now + 560, pc::keys::CharCode('s'));
    while (Game.PieceY != -2) PollPass();
    EXPECT_FALSE(pc::bios::KeyWaiting()) << "a key typed while the piece landed is kept";
    const int32_t spawn = GameClocks.LastFall - 49;
    EXPECT_EQ(Falls(1, spawn)[0], 98) << "P + T + 1 on level 1";

    StartLevel(1);
    Front().KeyAt(Front().now + 5, pc::keys::CharCode(' '));
    while (Game.PieceY == -2) PollPass();  // the drop
    while (Game.PieceY != -2) PollPass();
    EXPECT_EQ(Falls(1, GameClocks.LastFall)[0], 49) << "T + 1 after a hard drop";
}

TEST(CoreTiming, AHeldButtonStopsThePieceAndItCatchesUp) {
    StartLevel(1, true);
    Front().ButtonsAt(100, 1, 200, 100);  // in the shaft, on no target
    Front().ButtonsAt(2600, 0, 200, 100);
    // A row no piece can be at, so the check below fails if the callback never ran.
    int16_t yWhileHeld = 99;
    // Read 100 ms before the release, while the button is still down.
    Front().At(2500, [&] { yWhileHeld = Game.PieceY; });
    while (Front().now < 2620) PollPass();
    EXPECT_EQ(yWhileHeld, -2) << "nothing moved while the button was held";
    // On level 1 falls are due every 490 ms: 490, 980, 1470, 1960 and 2450 lie before the release
    // at 2600, and the sixth, at 2940, is still to come.
    EXPECT_EQ(Game.PieceY, -2 + 5) << "the five missed falls are made up at once";
}

TEST(CoreTiming, BoxesFreezeBothTimers) {
    struct Case {
        const char* name;
        uint16_t open, close;
    } cases[] = {
        {"pause, resumed with R", pc::keys::CharCode('p'), pc::keys::CharCode('r')},
        {"pause by Tab, resumed with Tab", pc::keys::NamedCode("Tab"), pc::keys::NamedCode("Tab")},
        {"Quit answered No", pc::keys::NamedCode("Esc"), pc::keys::CharCode('n')},
        {"Restart answered No", pc::keys::NamedCode("F4"), pc::keys::CharCode('N')},
        {"GOD level left with Esc", pc::keys::NamedCode("F10"), pc::keys::NamedCode("Esc")},
    };
    for (const Case& c : cases) {
        StartLevel(1);
        const int32_t spawn = GameClocks.LastFall;
        // Kept from before the box, because closing it moves the real mark forward.
        const int32_t flameMark = GameClocks.LastNewFlame;
        const int16_t x = Game.PieceX;
        // In milliseconds: opened at 1000 and closed at 6000, which is 100 and 600 on the
        // hundredths clock.
        Front().KeyAt(1000, c.open);
        Front().KeyAt(6000, c.close);
        // Falls at 49 and 98; the box is open from 100 to 600 hundredths.
        std::vector<int32_t> falls = Falls(3, spawn);
        EXPECT_EQ(falls[0], 49) << c.name;
        EXPECT_EQ(falls[1], 98) << c.name;
        // The third fall would come at 147; the 500 hundredths the box was open push it to about
        // 647. The margin of 2 allows for the passes around opening and closing.
        EXPECT_NEAR(falls[2], 147 + 500, 2) << c.name << ": the box's time did not count";
        EXPECT_EQ(Game.PieceX, x) << c.name;
        EXPECT_EQ(Game.RoundOver, 0) << c.name;
        // The flame mark has moved on by the same 500, so the wait for a new flame is also no
        // shorter.
        EXPECT_NEAR(ElapsedSince(GameClocks.LastNewFlame, flameMark), 500, 2) << c.name;
    }
}

TEST(CoreTiming, ANewFlameAfter2000Hundredths) {
    StartLevel(1);
    const int32_t mark = GameClocks.LastNewFlame;
    // The count is checked before each pass, so the flame must not come at 2000 or earlier; the
    // pass that reaches 2001 ends the loop and must have made it.
    while (ElapsedSince(Now, mark) <= 2000) {
        EXPECT_EQ(Game.FlameCount, 1);
        PollPass();
    }
    EXPECT_EQ(Game.FlameCount, 2);
    // The mark is moved to the moment of the new flame, from which the next wait counts.
    EXPECT_EQ(ElapsedSince(GameClocks.LastNewFlame, mark), 2001);
}

// The clock counts hundredths from midnight; a difference is taken the
// shorter way round the day, so a mark on the other side of midnight is
// near, in either direction.
TEST(CoreTiming, ElapsedSinceTakesTheShorterWayRoundMidnight) {
    constexpr int32_t kDay = 8640000;  // hundredths in a day
    // With now 50 and mark 8639950 the plain difference is -8639900; adding a day gives 100.
    // Exactly half a day keeps its sign, and one hundredth more turns 4320001 into -4319999.
    struct Case {
        const char* name;
        int32_t now, mark, elapsed;
    } cases[] = {
        {"same instant", 1000, 1000, 0},
        {"later the same day", 500, 100, 400},
        {"earlier the same day", 100, 500, -400},
        {"later, past midnight", 50, kDay - 50, 100},
        {"earlier, before midnight", kDay - 50, 50, -100},
        {"exactly half a day later", kDay / 2, 0, kDay / 2},
        {"exactly half a day earlier", 0, kDay / 2, -kDay / 2},
        {"just over half a day later counts as earlier", kDay / 2 + 1, 0, -(kDay / 2 - 1)},
        {"just over half a day earlier counts as later", 0, kDay / 2 + 1, kDay / 2 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ElapsedSince(c.now, c.mark), c.elapsed) << c.name;
}

TEST(CoreTiming, TheTimersRunOnAcrossMidnight) {
    // Starts one second before midnight, so the falls at 49 and 98 come before it and those at 147
    // and 196 after it.
    StartLevel(1, false, 86400000u - 1000u);  // 23:59:59.00
    const int32_t spawn = GameClocks.LastFall;
    EXPECT_EQ(Falls(4, spawn), (std::vector<int32_t>{49, 98, 147, 196}));
    EXPECT_LT(Now, 1000) << "the clock has wrapped";
}

}  // namespace

namespace {

// Gives each key once to a piece with room on all sides and checks where it moved and how its
// tiles turned.
TEST(CoreCommands, KeysOfALevelInEitherCase) {
    struct Case {
        const char* name;
        uint16_t key;
        int dx, dy;
        const char* tiles;  // after the command
    } cases[] = {
        {"Left", pc::keys::NamedCode("Left"), -1, 0, "12.."},
        {"s", pc::keys::CharCode('s'), -1, 0, "12.."},
        {"S", pc::keys::CharCode('S'), -1, 0, "12.."},
        {"Right", pc::keys::NamedCode("Right"), 1, 0, "12.."},
        {"d", pc::keys::CharCode('d'), 1, 0, "12.."},
        {"Down", pc::keys::NamedCode("Down"), 0, 1, "12.."},
        {"c", pc::keys::CharCode('c'), 0, 1, "12.."},
        {"Up", pc::keys::NamedCode("Up"), 0, 0, ".1.2"},
        {"PgUp", pc::keys::NamedCode("PgUp"), 0, 0, ".1.2"},
        {"f", pc::keys::CharCode('f'), 0, 0, ".1.2"},
        {"Home", pc::keys::NamedCode("Home"), 0, 0, "2.1."},
        {"a", pc::keys::CharCode('a'), 0, 0, "2.1."},
        {"x does nothing", pc::keys::CharCode('x'), 0, 0, "12.."},
        {"End does nothing", pc::keys::NamedCode("End"), 0, 0, "12.."},
    };
    for (const Case& c : cases) {
        StartLevel(1);
        PlacePiece(3, 5, "12..");
        // Both presses are due at the same instant. Had the second been obeyed as well, Left would
        // end two columns away and not one.
        Front().KeyAt(Front().now + 1, c.key);
        Front().KeyAt(Front().now + 1, c.key);  // type-ahead: flushed after the command
        PollPass();
        PollPass();
        EXPECT_EQ(Game.PieceX, 3 + c.dx) << c.name;
        EXPECT_EQ(Game.PieceY, 5 + c.dy) << c.name;
        const Piece& p = Game.CurrentPiece;
        // Writes the four middle cells as text, with a dot for an empty one, in the same form
        // PlacePiece takes. From "12..", Up turns the piece to ".1.2" and Home the other way to
        // "2.1.".
        auto t = [](uint8_t v) { return v == NoTile ? '.' : char('0' + v); };
        EXPECT_EQ(
            std::string({t(p.Tiles[1][1]), t(p.Tiles[2][1]), t(p.Tiles[1][2]), t(p.Tiles[2][2])}),
            c.tiles)
            << c.name;
        EXPECT_FALSE(pc::bios::KeyWaiting()) << c.name << ": the second key was flushed";
    }
}

TEST(CoreCommands, LettersDoNothingInTheIdleMenu) {
    StartGame(true, true);
    // p, a and q are ignored, and so is a click where a level has its Pause
    // button; F4 then leaves the menu to play.
    const std::vector<uint8_t> before(graph::Pixels(), graph::Pixels() + 320 * 200);
    uint64_t t = 10;
    for (char ch : {'p', 'a', 'q', 'P'}) Front().KeyAt(t += 10, pc::keys::CharCode(ch));
    Front().ButtonsAt(t += 10, 1, 40, 175);
    Front().ButtonsAt(t += 50, 0, 200, 20);
    Front().KeyAt(t += 10, pc::keys::NamedCode("F4"));
    IdleMenu();
    EXPECT_EQ(Game.QuitRequested, 0);
    EXPECT_EQ(pc::speaker::Log().size(), 0u) << "no pause sweep, no box";
    int drawn = 0;
    for (int y = 169; y < 182; ++y)
        for (int x = 21; x < 61; ++x) drawn += graph::Pixels()[y * 320 + x] != before[y * 320 + x];
    EXPECT_EQ(drawn, 0) << "a Pause button drawn in the idle menu";
}

}  // namespace
