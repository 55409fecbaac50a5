// The playing screen and the boxes: what they draw, what they answer, that
// they put back what they covered, and the sounds they make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "game/core/core.h"
#include "game/core/tests/core_fixture.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/widgets.h"
#include "platform/front/headless/headless.h"
#include "platform/graph/graph.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/test_hooks.h"

using namespace game;
using namespace coretest;

namespace {

// The copy matters: graph::Pixels() points at the live screen, which the boxes go on changing,
// while each snapshot has to stay as it was for a later comparison.
std::vector<uint8_t> Frame() {
    // One byte for each pixel, 320 * 200 = 64000 in all, row after row, so pixel (x, y) is at
    // index y * 320 + x.
    return std::vector<uint8_t>(graph::Pixels(), graph::Pixels() + 320 * 200);
}

// Counts the places where two snapshots disagree. Only the length of a bounds the loop, so b must
// be at least as long.
int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    // The comparison yields 0 or 1, so adding it counts the differing pixels, however far apart
    // the two colours are.
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// A level in play: backdrop, fields, Pause control, flames and a piece.
void PlayingScreen(bool ega, bool mouse) {
    StartGame(ega, mouse, 7);
    Game.InGame = 1;
    Game.FlameCount = 4;
    PlaceFlames();
    // Flames are numbered from 1, so the loop runs up to and including FlameCount.
    for (int i = 1; i <= Game.FlameCount; ++i)
        DrawFlame(SquareX(Game.Flames[i].X), SquareY(Game.Flames[i].Y), Game.Flames[i].Look,
                  Game.Flames[i].Colour);
    DrawPauseControl();
    ShowScore();
    ShowTopScore();
    ShowFlameCount();
    ShowLevel();
    DrawNextPiece();
    SpawnPiece();
}

// Tells capital and small letters apart: the tables below use both "n" and "N" to show that a box
// takes either.
uint16_t Key(const char* name) {
    return pc::keys::NamedCode(name);
}

// One box of the restore test: how to open it, and the keys that end with it closed.
struct BoxCase {
    const char* name;
    // A std::function holds both the plain box functions and the lambdas that first set state or
    // pass an argument.
    std::function<void()> open;
    std::vector<uint16_t> keys;  // typed one after another while it is open
};

// The two end box cases set GameOver just before opening, as that flag is what tells a won round
// from a lost one. Each key list ends with a key that closes its box, or open() would not return.
std::vector<BoxCase> Boxes() {
    return {
        {"start box", StartLevelBox, {Key("Space")}},
        {"end box, won",
         [] {
             Game.GameOver = 0;
             RoundEndBox();
         },
         {Key("Enter")}},
        {"end box, lost",
         [] {
             Game.GameOver = 1;
             RoundEndBox();
         },
         {Key("x")}},
        {"Restart?", [] { RestartBox(true); }, {Key("n")}},
        {"Try again?", [] { RestartBox(false); }, {Key("Esc")}},
        {"GOD level", GodLevelBox, {Key("1"), Key("Backspace"), Key("Esc")}},
        {"Quit?", QuitBox, {Key("N")}},
        {"pause", PauseBox, {Key("p"), Key("r")}},
        {"title over the playing screen", TitleScreen, {Key("Enter")}},
    };
}

// Nine boxes on two displays, with and without a mouse, make 36 runs. Each compares three moments:
// the screen before the box, while it is open and after it has closed.
TEST(CoreScreen, EveryBoxDrawsAndPutsBackWhatItCovered) {
    for (bool ega : {true, false})
        for (bool mouse : {true, false})
            for (const BoxCase& c : Boxes()) {
                // Drawn anew for each run, so that traces left by one box cannot pass into the
                // next run's reference picture.
                PlayingScreen(ega, mouse);
                const std::vector<uint8_t> before = Frame();
                std::vector<uint8_t> during;
                // The first key comes at 300 and the others 100 ms apart: the GOD level box gets
                // its three at 300, 400 and 500.
                uint64_t t = 200;
                // Taken at 150, well before the first key at 300, so the box is still open and
                // untouched. The callback runs inside open(), while the captured vector is still
                // in scope.
                Front().At(150, [&] { during = Frame(); });
                // Keys must be queued before the box opens: open() returns only when the box has
                // closed, so nothing after it could type.
                for (uint16_t k : c.keys) Front().KeyAt(t += 100, k);
                c.open();
                const std::string name = std::string(c.name) + (ega ? ", EGA" : ", CGA") +
                                         (mouse ? ", mouse" : ", no mouse");
                // The threshold is 500 pixels out of 64000: enough to show that a box was drawn
                // without tying the test to its exact looks.
                EXPECT_GT(Differences(before, during), 500) << name << ": nothing was drawn";
                EXPECT_EQ(Differences(before, Frame()), 0)
                    << name << ": the screen was not restored";
                EXPECT_FALSE(pc::bios::KeyWaiting()) << name << ": the closing key was left";
            }
}

// One way of answering a box and the state it must leave behind in Game.
struct AnswerCase {
    const char* name;
    std::function<void()> open;
    // GameOver is set from this, so that a box can be asked both during a round and after one.
    bool gameOver;  // before the box opens
    std::vector<uint16_t> keys;
    // With this set and no keys, the right button alone has to close the box.
    bool rightClick;
    // The values expected after the box closes. A refusal leaves level at the 3 that each case
    // starts with.
    uint8_t roundOver, restart, quit, god, level;
};

// Runs each box to its end with scripted input and then reads the request flags, which are how a
// box hands its answer on.
TEST(CoreScreen, BoxAnswers) {
    // The last five numbers are roundOver, restart, quit, god and level, so 1, 1, 0, 1, 7 means
    // level 7 was accepted and the round ends to restart there. The GOD cases fix the accepted
    // range at 1 to 20. The entry keeps the last two digits: 1, 2, 3 leaves 23, which is over 20
    // and refused, while 0, 7 counts as 7. "Restart?" answered No changes nothing, but "Try
    // again?" answered No asks to quit.
    const AnswerCase cases[] = {
        {"Restart? Yes", [] { RestartBox(true); }, false, {Key("y")}, false, 1, 1, 0, 0, 3},
        {"Restart? No", [] { RestartBox(true); }, false, {Key("N")}, false, 0, 0, 0, 0, 3},
        {"Restart? Esc", [] { RestartBox(true); }, false, {Key("Esc")}, false, 0, 0, 0, 0, 3},
        {"Restart? right button", [] { RestartBox(true); }, false, {}, true, 0, 0, 0, 0, 3},
        {"Restart? ignores other keys",
         [] { RestartBox(true); },
         false,
         {Key("x"), Key("Y")},
         false,
         1,
         1,
         0,
         0,
         3},
        {"Try again? No", [] { RestartBox(false); }, true, {Key("n")}, false, 0, 0, 1, 0, 3},
        {"Try again? Esc counts as No",
         [] { RestartBox(false); },
         true,
         {Key("Esc")},
         false,
         0,
         0,
         1,
         0,
         3},
        {"Try again? right button counts as No",
         [] { RestartBox(false); },
         true,
         {},
         true,
         0,
         0,
         1,
         0,
         3},
        {"Try again? Yes", [] { RestartBox(false); }, true, {Key("Y")}, false, 0, 0, 0, 0, 3},
        {"Quit? Yes", QuitBox, false, {Key("y")}, false, 1, 0, 1, 0, 3},
        {"Quit? Esc", QuitBox, false, {Key("Esc")}, false, 0, 0, 0, 0, 3},
        {"Quit? right button", QuitBox, false, {}, true, 0, 0, 0, 0, 3},
        {"GOD 7", GodLevelBox, false, {Key("7"), Key("Enter")}, false, 1, 1, 0, 1, 7},
        {"GOD 1 2 3 keeps 23: rejected",
         GodLevelBox,
         false,
         {Key("1"), Key("2"), Key("3"), Key("Enter")},
         false,
         0,
         0,
         0,
         0,
         3},
        {"GOD 0 7", GodLevelBox, false, {Key("0"), Key("7"), Key("Enter")}, false, 1, 1, 0, 1, 7},
        {"GOD 20", GodLevelBox, false, {Key("2"), Key("0"), Key("Enter")}, false, 1, 1, 0, 1, 20},
        {"GOD 21", GodLevelBox, false, {Key("2"), Key("1"), Key("Enter")}, false, 0, 0, 0, 0, 3},
        {"GOD 0", GodLevelBox, false, {Key("0"), Key("Enter")}, false, 0, 0, 0, 0, 3},
        {"GOD empty", GodLevelBox, false, {Key("Backspace"), Key("Enter")}, false, 0, 0, 0, 0, 3},
        {"GOD 9 Backspace 5",
         GodLevelBox,
         false,
         {Key("9"), Key("Backspace"), Key("5"), Key("Enter")},
         false,
         1,
         1,
         0,
         1,
         5},
        {"GOD Esc", GodLevelBox, false, {Key("7"), Key("Esc")}, false, 0, 0, 0, 0, 3},
        {"GOD ignores letters",
         GodLevelBox,
         false,
         {Key("a"), Key("4"), Key("Enter")},
         false,
         1,
         1,
         0,
         1,
         4},
    };
    for (const AnswerCase& c : cases) {
        PlayingScreen(true, true);
        // A start level that no accepted GOD case chooses, so an unchanged level cannot be
        // mistaken for a chosen one.
        Game.Level = 3;
        Game.GameOver = c.gameOver;
        uint64_t t = 100;
        for (uint16_t k : c.keys) Front().KeyAt(t += 100, k);
        // These cases have no keys, so the press comes at 200 and the release at 300.
        if (c.rightClick) {
            // Button value 2 is the right button. The point is far from the Yes and No buttons, so
            // the button alone gives the answer and not the place clicked.
            Front().ButtonsAt(t += 100, 2, 300, 190);
            Front().ButtonsAt(t += 100, 0, 300, 190);
        }
        c.open();
        EXPECT_EQ(Game.RoundOver, c.roundOver) << c.name;
        EXPECT_EQ(Game.RestartRequested, c.restart) << c.name;
        EXPECT_EQ(Game.QuitRequested, c.quit) << c.name;
        EXPECT_EQ(Game.GodLevelChosen, c.god) << c.name;
        EXPECT_EQ(Game.Level, c.level) << c.name;
        // The cases that end the round all start with GameOver at 0, so a 1 here was set by the
        // answer itself.
        if (c.roundOver) {
            EXPECT_EQ(Game.GameOver, 1) << c.name;
        }
    }
}

// The same answers given with the left button. The Esc Exit item of the screen behind the box
// counts as No while "Quit?" is open.
TEST(CoreScreen, ButtonsAndTheQuitItemAnswerBoxes) {
    struct Case {
        const char* name;
        std::function<void()> open;
        // Yes is hit at x = 130 and No at x = 170. The row differs between the boxes: y = 105 for
        // "Quit?" and 118 for "Try again?".
        int x, y;
        uint8_t quit;
    } cases[] = {
        {"Quit? Yes button", QuitBox, 130, 105, 1},
        {"Quit? No button", QuitBox, 170, 105, 0},
        {"Quit? the Esc Exit item", QuitBox, 30, 137, 0},
        {"Try again? No button", [] { RestartBox(false); }, 170, 118, 1},
        {"Try again? Yes button", [] { RestartBox(false); }, 130, 118, 0},
    };
    for (const Case& c : cases) {
        PlayingScreen(true, true);
        // The first letter of the name picks the "Try again?" cases, which are asked after a lost
        // round. A new case's name must therefore begin with T only if it needs GameOver set.
        Game.GameOver = c.name[0] == 'T';
        // A full click: pressed at 300 and released at 400 on the same spot, both queued before
        // the box takes over.
        Front().ButtonsAt(300, 1, c.x, c.y);
        Front().ButtonsAt(400, 0, c.x, c.y);
        c.open();
        EXPECT_EQ(Game.QuitRequested, c.quit) << c.name;
    }
}

// How many pixels of the rectangle show each colour.
int CountColor(int x1, int y1, int x2, int y2, int color) {
    int n = 0;
    // Both corners belong to the rectangle: 258 to 298 by 102 to 112 is 41 * 11 = 451 pixels.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += graph::GetPixel(int16_t(x), int16_t(y)) == color;
    return n;
}

// Redraws a field with a shorter number and compares it with the same number drawn on a clean
// backdrop.
TEST(CoreScreen, FieldsLeaveNoStaleDigits) {
    for (bool ega : {true, false}) {
        PlayingScreen(ega, false);
        // Going from 10 to 9 drops a digit, so a field that failed to clear itself would still
        // show part of the 10.
        Game.FlameCount = 10;
        ShowFlameCount();
        Game.FlameCount = 9;
        ShowFlameCount();
        std::vector<uint8_t> after = Frame();
        // Wipes the old field completely, which makes the next drawing the reference.
        DrawBackground();
        ShowFlameCount();
        std::vector<uint8_t> fresh = Frame();
        int diff = 0;
        // Only the field's own 31 * 11 pixels are compared, because the new backdrop has also
        // wiped the piece and the flames elsewhere on the screen.
        for (int y = 54; y <= 64; ++y)
            for (int x = 263; x <= 293; ++x) diff += after[y * 320 + x] != fresh[y * 320 + x];
        EXPECT_EQ(diff, 0) << (ega ? "EGA" : "CGA");
        // A score of 0 is one digit: text in both black and the bright colour.
        Game.Score = 0;
        ShowScore();
        EXPECT_GT(CountColor(258, 102, 298, 112, ColorScheme[RoleBlack]), 5);
        // The bright part of the digits is white on EGA but red on CGA.
        EXPECT_GT(CountColor(258, 102, 298, 112, ColorScheme[ega ? RoleWhite : RoleRed]), 5);
    }
}

// Switches the sound off and on again, checking both the mark on the panel and what the speaker
// was told.
TEST(CoreScreen, SoundMarkAndItsClick) {
    PlayingScreen(true, false);
    // Remembers where the log stands, so that only entries made by switching off are looked at.
    const size_t logStart = pc::speaker::Log().size();
    // On: a bar; off: a ring.
    EXPECT_EQ(graph::GetPixel(66, 88), ColorScheme[RoleDarkGrey]);
    // Pixels 65 and 66 tell the marks apart: the bar is dark at 66 and leaves 65 as panel, while
    // the ring is dark at 65.
    EXPECT_EQ(graph::GetPixel(65, 88), ColorScheme[RoleLightGrey]);
    ToggleSound();
    EXPECT_EQ(SoundOn, 0);
    EXPECT_EQ(graph::GetPixel(65, 88), ColorScheme[RoleDarkGrey]);
    EXPECT_EQ(graph::GetPixel(68, 88), ColorScheme[RoleLightRed]);
    bool sounded = false;
    // An entry with hz 0 is silence, so switching off may log one; only a real tone counts.
    for (size_t i = logStart; i < pc::speaker::Log().size(); ++i)
        sounded |= pc::speaker::Log()[i].hz != 0;
    EXPECT_FALSE(sounded) << "turning the sound off is silent";
    const uint64_t t = Front().now;
    ToggleSound();
    EXPECT_EQ(SoundOn, 1);
    EXPECT_EQ(graph::GetPixel(66, 88), ColorScheme[RoleDarkGrey]);
    EXPECT_EQ(graph::GetPixel(65, 88), ColorScheme[RoleLightGrey]);
    // Stops the test here if there are fewer than two entries, since the next lines index back
    // from the end.
    ASSERT_GE(pc::speaker::Log().size(), 2u);
    const auto& log = pc::speaker::Log();
    EXPECT_EQ(log[log.size() - 2].hz, 500u);
    EXPECT_EQ(log.back().hz, 0u);
    // The click is a 500 Hz tone whose closing silence comes 10 ms after the switch was used.
    EXPECT_EQ(log.back().ms - t, 10u);
}

// Checks the splash with sound on and off, then the pause sweep, through the speaker log and the
// virtual clock.
TEST(CoreScreen, SplashSoundAndPauseSweep) {
    for (bool sound : {true, false}) {
        PlayingScreen(true, false);
        SoundOn = sound;
        std::vector<std::string> rows(14, ".........");
        // Five drops of one colour side by side make the group; the flame stands apart at the
        // right end.
        rows[13] = "11111...A";
        LayBoard(rows);
        // Cleared after the board is laid, so the log holds only what the splash plays.
        pc::speaker::Log().clear();
        const uint64_t t = Front().now;
        bool found = false;
        // Returns when the splash is over, so the clock difference below is the whole time it was
        // shown.
        CheckGroups(found);
        EXPECT_TRUE(found);
        EXPECT_EQ(Front().now - t, 253u) << "the splash stays 253 ms, sound or not";
        int tones = 0;
        for (const auto& e : pc::speaker::Log())
            if (e.hz) {
                ++tones;
                EXPECT_GE(e.hz, 90u);
                EXPECT_LE(e.hz, 110u);
            }
        // Switching the sound off takes away the 22 tones but not their time, so the game runs at
        // the same pace either way.
        EXPECT_EQ(tones, sound ? 22 : 0);
    }
    PlayingScreen(true, false);
    pc::speaker::Log().clear();
    // Queued first, because PauseBox returns only once a key has resumed the game.
    Front().KeyAt(500, Key("r"));
    PauseBox();
    std::vector<uint32_t> sweep;
    for (const auto& e : pc::speaker::Log())
        if (e.hz) sweep.push_back(e.hz);
    // Must hold before front() and back() are used, which are undefined on an empty vector.
    // Fifteen tones from 900 down to 340 Hz would be 40 Hz apart if evenly spaced, but only the
    // count and the ends are checked.
    ASSERT_EQ(sweep.size(), 15u);
    EXPECT_EQ(sweep.front(), 900u);
    EXPECT_EQ(sweep.back(), 340u);
}

// The pixels of one square of the shaft.
std::vector<uint8_t> SquarePixels(int x, int y) {
    // Gathers 11 * 11 = 121 pixels row by row, starting at the square's top-left corner. Two
    // squares of the same look give equal vectors wherever they lie.
    std::vector<uint8_t> p;
    for (int py = 0; py < 11; ++py)
        for (int px = 0; px < 11; ++px)
            p.push_back(graph::GetPixel(int16_t(SquareX(x) + px), int16_t(SquareY(y) + py)));
    return p;
}

TEST(CoreScreen, SplashesShowWhileAGroupGoesOut) {
    for (bool ega : {true, false}) {
        PlayingScreen(ega, false);
        std::vector<std::string> rows(14, ".........");
        // The group is the four 2s at the bottom left and the one above the first of them. The 3
        // and the 1 touch it but have other colours, so they must not splash.
        rows[12] = "2.3......";
        rows[13] = "22221...A";
        LayBoard(rows);
        // Both squares are read before the group goes out, to have the plain drops to compare
        // with.
        const std::vector<uint8_t> drop = SquarePixels(0, 13);
        const std::vector<uint8_t> otherDrop = SquarePixels(4, 13);
        std::vector<uint8_t> splash, untouched;
        // Timed from now and not from zero: 100 ms in falls well inside the 253 ms that a splash
        // is shown.
        Front().At(Front().now + 100, [&] {
            splash = SquarePixels(0, 13);
            untouched = SquarePixels(4, 13);
            // Saves a picture for looking at when the variable is set; the test's outcome does not
            // depend on it.
            if (const char* dir = std::getenv("ZINE_SHOT_DIR")) {
                std::string error;
                front::HeadlessFront::WriteShot(
                    std::string(dir) + (ega ? "/splash-E.png" : "/splash-C.png"), error);
            }
        });
        bool found = false;
        CheckGroups(found);
        const char* kind = ega ? "EGA" : "CGA";
        EXPECT_TRUE(found) << kind;
        EXPECT_NE(splash, drop) << kind << ": the splash looks unlike the drop";
        EXPECT_EQ(untouched, otherDrop) << kind << ": a drop of another colour stays";
        EXPECT_NE(drop, otherDrop) << kind << ": drops of two colours look alike";
        // Black is colour 0 and 121 is the whole square. Both drops in column 0 belong to the
        // group, so none is left above to fill it.
        EXPECT_EQ(SquarePixels(0, 13), std::vector<uint8_t>(121, 0))
            << kind << ": the square is black after";
    }
}

// 99 is over the highest level of 20. The log must hold just the beep's start and its end 200 ms
// later, so typing the digits makes no sound.
TEST(CoreScreen, RejectedGodLevelBeeps) {
    PlayingScreen(true, false);
    pc::speaker::Log().clear();
    Front().KeyAt(100, Key("9"));
    Front().KeyAt(200, Key("9"));
    Front().KeyAt(300, Key("Enter"));
    GodLevelBox();
    const auto& log = pc::speaker::Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hz, 150u);
    EXPECT_EQ(log[1].ms - log[0].ms, 200u);
}

TEST(CoreScreen, PauseControlWithoutAMouse) {
    for (bool ega : {true, false}) {
        PlayingScreen(ega, false);
        // No bevel: the button's top-left corner is panel body, not white.
        EXPECT_EQ(graph::GetPixel(30, 169), ColorScheme[RoleLightMagenta]) << (ega ? "EGA" : "CGA");
        // Without the raised button the label must still be there. The area is 39 * 13 = 507
        // pixels, and a few in the label's colour are enough.
        EXPECT_GT(CountColor(21, 169, 59, 181, ColorScheme[RoleDarkGrey]), 10);
        // The yellow part is asked for on EGA only.
        if (ega) {
            EXPECT_GT(CountColor(21, 169, 59, 181, ColorScheme[RoleYellow]), 10);
        }
    }
    // The same corner pixel with a mouse, to show that the check above does tell the two looks
    // apart.
    PlayingScreen(true, true);
    EXPECT_EQ(graph::GetPixel(30, 169), ColorScheme[RoleWhite])
        << "with a mouse: the raised button";
}

}  // namespace
