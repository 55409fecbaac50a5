// Whole runs of the game in this process, driven by automation scripts on
// the headless front end: the flows between idle menu, games and levels,
// and what the screen shows along the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/core/run.h"
#include "game/kit/clocks.h"
#include "game/kit/graphics_start.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "platform/front/headless/headless.h"
#include "platform/graph/graph.h"
#include "platform/pc/dos.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/test_hooks.h"

using namespace game;

namespace {

// The headless front end with checks that run on every poll and delay.
struct WatchedFront : front::HeadlessFront {
    std::vector<std::function<void()>> watchers;
    void Poll() override {
        HeadlessFront::Poll();
        Watch();
    }
    void Idle() override {
        HeadlessFront::Idle();
        Watch();
    }
    void Sleep(uint32_t ms) override {
        HeadlessFront::Sleep(ms);
        Watch();
    }
    void Watch() {
        for (auto& w : watchers) w();
    }
};

// Runs pyrocat with the given switches and script; the exit status, 125
// when the script ran out first.
int Play(const std::string& script, std::vector<std::string> switches, WatchedFront& front) {
    std::string error;
    EXPECT_TRUE(front.LoadText(script, error)) << error;
    front.onRanOut = [] { throw pc::ExitRequest{125}; };
    GameClocks = GameClocksRecord{};
    Now = 0;
    KeyCode = KeyNone;
    std::vector<std::string> args = {
        std::string(std::getenv("ZINE_BIN") ? std::getenv("ZINE_BIN") : ".") +
        "/no-such-dir/pyrocat"};
    args.insert(args.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return RunPyrocat(int(argv.size()), argv.data(), [&]() -> pc::FrontEnd* { return &front; });
}

// The title, the idle menu and F4: a level is waiting at its start box.
const char* const kIntoTheFirstLevel =
    "wait 300\n"
    "key Enter\n"
    "wait 300\n"
    "key F4\n"
    "wait 300\n";
const char* const kQuitFromALevel =
    "wait 300\n"
    "key Esc\n"
    "wait 300\n"
    "key y\n"
    "wait 2000\n";

// With ZINE_SHOT_DIR set (tools/game-shots.sh) the screen goes to a PNG.
void ShotFor(const char* name) {
    const char* dir = std::getenv("ZINE_SHOT_DIR");
    if (!dir || !*dir) return;
    std::string error;
    front::HeadlessFront::WriteShot(std::string(dir) + "/" + name, error);
}

int CountColor(int x1, int y1, int x2, int y2, int color) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += graph::GetPixel(int16_t(x), int16_t(y)) == color;
    return n;
}

// The start box of a level is up: its body covers (91,86)-(227,114).
bool StartBoxUp() {
    return graph::GraphicsOn() && Game.InGame && !Game.RoundOver &&
           graph::GetPixel(100, 100) == ColorScheme[RoleLightMagenta];
}

// The poll loop of a level runs: the Pause control is on screen (only
// LevelSetup draws it) and the start box is gone.
bool InPlay() {
    return graph::GraphicsOn() && Game.InGame && !Game.RoundOver &&
           graph::GetPixel(18, 184) == ColorScheme[RoleLightMagenta] && !StartBoxUp();
}

TEST(CoreScenario, QuitFromTheIdleMenuAndFromALevel) {
    {
        WatchedFront front;
        EXPECT_EQ(
            Play("wait 300\nkey Enter\nwait 300\nkey Esc\nwait 300\nkey Y\nwait 2000\n", {}, front),
            1);
        EXPECT_EQ(Game.QuitRequested, 1);
        EXPECT_FALSE(graph::GraphicsOn()) << "back in text mode";
    }
    {
        // Ctrl-Break checking is off while the game runs, on again at the end.
        WatchedFront front;
        bool checkedDuring = true;
        front.watchers.push_back([&] { checkedDuring = checkedDuring && pc::dos::BreakCheck(); });
        EXPECT_EQ(
            Play("wait 300\nkey Enter\nwait 300\nkey Esc\nwait 300\nkey Y\nwait 2000\n", {}, front),
            1);
        EXPECT_FALSE(checkedDuring);
        EXPECT_TRUE(pc::dos::BreakCheck());
    }
    {
        WatchedFront front;
        EXPECT_EQ(Play(std::string(kIntoTheFirstLevel) + "key Enter\nwait 1000\n" + kQuitFromALevel,
                       {}, front),
                  1);
        EXPECT_EQ(Game.Score, 0);
        EXPECT_EQ(HighScoresChanged, 0) << "no score entry after Quit";
    }
}

TEST(CoreScenario, LevelWonThenTheNextLevel) {
    WatchedFront front;
    bool staged = false;
    bool congratulated = false;
    // Once the first piece of level 1 is in play, stage the last flame
    // next to two drops: the piece, dropped, makes a group of five.
    front.watchers.push_back([&] {
        if (staged || !InPlay() || Game.Level != 1) return;
        staged = true;
        ResetBoard();
        for (auto& f : Game.Flames) f = FlameRecord{};
        BoardAt(0, 13) = Cell{CellFlame, 1};
        BoardAt(1, 13) = Cell{CellDrop, 1};
        BoardAt(2, 13) = Cell{CellDrop, 1};
        Game.Flames[1] = FlameRecord{0, 13, 1, 1, 1};
        Game.FlameCount = 1;
        Game.CurrentPiece = Piece{1, {{}, {0, 1, 1}, {0, NoTile, NoTile}}};
    });
    // The end box is up while RoundOver is set and the level has not yet
    // been set up again.
    front.watchers.push_back([&] {
        if (!congratulated && Game.RoundOver && Game.Level == 2 && Game.FlameCount == 0 &&
            !Game.GameOver && pc::bios::KeyWaiting()) {
            congratulated = true;
            ShotFor("congratulations-box.png");
        }
    });
    const std::string script = std::string(kIntoTheFirstLevel) +
                               "key Enter\n"
                               "wait 200\n"
                               "key Space\n"
                               "wait 1500\n"
                               "key Enter\n"  // closes CONGRATULATIONS
                               "wait 300\n"
                               "key Enter\n"  // the start box of level 2
                               "wait 500\n" +
                               kQuitFromALevel;
    EXPECT_EQ(Play(script, {}, front), 1);
    EXPECT_TRUE(staged);
    EXPECT_TRUE(congratulated);
    EXPECT_EQ(Game.Level, 2);
    EXPECT_EQ(Game.FlameCount, 7) << "level 2 starts with 7 flames";
    EXPECT_EQ(Game.Score, 50) << "the last flame scores with the next level: 5 x 2 x 5 x 1";
}

TEST(CoreScenario, GodLevelThenPlayStartsThere) {
    WatchedFront front;
    const std::string script =
        "wait 300\nkey Enter\nwait 300\n"
        "key F10\nkey 7\nkey Enter\nwait 300\n"  // in the idle menu
        "key F4\nwait 300\nkey Enter\nwait 500\n" +
        std::string(kQuitFromALevel);
    EXPECT_EQ(Play(script, {}, front), 1);
    EXPECT_EQ(Game.Level, 7);
    EXPECT_EQ(Game.FlameCount, 22);
}

TEST(CoreScenario, GodLevelDuringALevelEndsTheGame) {
    WatchedFront front;
    int levelsSetUp = 0;
    int16_t flamesAtSecondStart = 0;
    front.watchers.push_back([&] {
        if (levelsSetUp == 0 && Game.FlameCount == 4 && Game.Level == 1) levelsSetUp = 1;
        if (levelsSetUp == 1 && Game.Level == 7 && Game.FlameCount == 22) {
            levelsSetUp = 2;
            flamesAtSecondStart = Game.FlameCount;
        }
    });
    const std::string script = std::string(kIntoTheFirstLevel) +
                               "key Enter\nwait 500\n"
                               "key F10\nkey 7\nkey Enter\nwait 300\n"  // ends the game: idle menu
                               "key F4\nwait 300\nkey Enter\nwait 500\n" +
                               kQuitFromALevel;
    EXPECT_EQ(Play(script, {}, front), 1);
    EXPECT_EQ(levelsSetUp, 2);
    EXPECT_EQ(flamesAtSecondStart, 22);
    EXPECT_EQ(Game.Score, 0);
}

TEST(CoreScenario, RestartYesGoesBackToTheIdleMenu) {
    WatchedFront front;
    int levelsSetUp = 0;
    front.watchers.push_back([&] {
        if (Game.FlameCount == 4 && !Game.RoundOver && levelsSetUp == 0) levelsSetUp = 1;
    });
    const std::string script = std::string(kIntoTheFirstLevel) +
                               "key Enter\nwait 500\n"
                               "key F4\nwait 300\nkey y\nwait 500\n"
                               "key Esc\nwait 300\nkey y\nwait 2000\n";
    EXPECT_EQ(Play(script, {}, front), 1);
    EXPECT_EQ(levelsSetUp, 1);
    EXPECT_EQ(Game.RestartRequested, 1) << "Yes abandoned the game";
    EXPECT_EQ(Game.QuitRequested, 1) << "and Esc in the idle menu then quit";
    EXPECT_EQ(HighScoresChanged, 0);
}

// The character of the key at the head of the type-ahead buffer, 0 when none.
char WaitingKey() {
    if (!pc::bios::KeyWaiting()) return 0;
    return char(pc::PeekW(0x40, pc::PeekW(0x40, 0x1A)) & 0xFF);
}

TEST(CoreScenario, PauseHoldsThePieceAndResumeGoesOn) {
    WatchedFront front;
    int16_t atPause = 99, atResume = 99;
    int16_t maxY = -99, minY = 99;
    uint64_t pausedAt = 0, resumedAt = 0;
    front.watchers.push_back([&] {
        const char k = WaitingKey();
        if (k == 'p' && !pausedAt) {
            pausedAt = front.Millis();
            atPause = maxY = minY = Game.PieceY;
        }
        if (pausedAt && !resumedAt) {
            maxY = std::max(maxY, Game.PieceY);
            minY = std::min(minY, Game.PieceY);
        }
        if (k == 'r' && !resumedAt) {
            resumedAt = front.Millis();
            atResume = Game.PieceY;
        }
    });
    const std::string script = std::string(kIntoTheFirstLevel) +
                               "key Enter\nwait 1000\n"
                               "key p\nwait 3000\n"
                               "key r\nwait 600\n"
                               "key Esc\nwait 300\nkey y\nwait 2000\n";
    const int16_t xBefore = 3;
    EXPECT_EQ(Play(script, {}, front), 1);
    ASSERT_TRUE(pausedAt && resumedAt);
    EXPECT_GE(resumedAt - pausedAt, 2900u);
    EXPECT_EQ(maxY, atPause) << "the piece did not move during the pause";
    EXPECT_EQ(minY, atPause);
    EXPECT_EQ(atResume, atPause);
    EXPECT_EQ(Game.PieceX, xBefore);
    EXPECT_EQ(Game.PieceY, atPause + 1) << "after R it falls on at its pace";
}

TEST(CoreScenario, NoMouseShowsKeyPromptsAndPalettesFollowTheSwitches) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        uint8_t display, mouse;
    } cases[] = {
        {"default: detection finds VGA", {}, DisplayEga, 1},
        {"/C", {"/C"}, DisplayCga, 1},
        {"/e /nomouse", {"/e", "/nomouse"}, DisplayEga, 0},
        {"/E /C", {"/E", "/C"}, DisplayCga, 1},
    };
    for (const Case& c : cases) {
        WatchedFront front;
        int startBoxButtonFace = -1;
        front.watchers.push_back([&] {
            // The start box: with a mouse a grey Continue button at 134,100.
            if (StartBoxUp() && Game.FlameCount == 4 && startBoxButtonFace < 0)
                startBoxButtonFace = CountColor(140, 104, 178, 110, ColorScheme[RoleLightGrey]);
        });
        EXPECT_EQ(Play(std::string(kIntoTheFirstLevel) + "key Enter\nwait 500\n" + kQuitFromALevel,
                       c.switches, front),
                  1)
            << c.name;
        EXPECT_EQ(DisplayKind, c.display) << c.name;
        EXPECT_EQ(MousePresent, c.mouse) << c.name;
        if (c.mouse)
            EXPECT_GT(startBoxButtonFace, 40) << c.name << ": the Continue button";
        else
            EXPECT_LT(startBoxButtonFace, 40) << c.name << ": the key prompt instead";
    }
}

}  // namespace

namespace {

TEST(CoreScenario, FromTheShellTheRunEndsOnTheNotice) {
    for (bool fromShell : {true, false}) {
        WatchedFront front;
        const char* script = "wait 300\nkey Enter\nwait 300\nkey Esc\nwait 300\nkey y\nwait 2000\n";
        EXPECT_EQ(
            Play(script, fromShell ? std::vector<std::string>{"/tovu"} : std::vector<std::string>{},
                 front),
            1);
        EXPECT_EQ(graph::GraphicsOn(), fromShell);
        if (fromShell) {
            ShotFor("returning-to-shell.png");
            // The notice's panel body in the middle, the command column
            // blanked in role 7.
            EXPECT_EQ(graph::GetPixel(159, 106), ColorScheme[RoleLightMagenta]);
            EXPECT_EQ(graph::GetPixel(30, 100), ColorScheme[RoleLightGrey]);
            EXPECT_EQ(graph::GetPixel(69, 100), ColorScheme[RoleDarkGrey]);
        } else {
            EXPECT_EQ(MouseShown, 0) << "the cursor is hidden at the end";
        }
    }
}

}  // namespace

namespace {

TEST(CoreScenario, AGameByMouseAlone) {
    WatchedFront front;
    const std::string script =
        "wait 300\n"
        "click 160 143\n"  // Continue on the title
        "wait 300\n"
        "click 40 100\n"  // F4 Play
        "wait 300\n"
        "click 159 106\n"  // Continue on the start box
        "wait 500\n"
        "click 200 100 right\n"  // does nothing in play
        "wait 200\n"
        "click 40 175\n"  // Pause
        "wait 500\n"
        "click 40 175\n"  // Resume
        "wait 300\n"
        "click 40 137\n"  // Esc Exit
        "wait 300\n"
        "click 139 105\n"  // Yes
        "wait 2000\n";
    EXPECT_EQ(Play(script, {}, front), 1);
    // The Pause button's click opened the pause: its falling sweep sounded.
    bool paused = false;
    for (const auto& e : pc::speaker::Log()) paused |= e.hz == 900;
    EXPECT_TRUE(paused);
    EXPECT_EQ(Game.QuitRequested, 1);
    EXPECT_EQ(Game.Level, 1);
}

}  // namespace

namespace {

TEST(CoreScenario, ANameIsAskedOnlyForAScoreAboveTheTenth) {
    for (int32_t above : {0, 1}) {
        WatchedFront front;
        bool staged = false;
        // Once in play: two columns of flames up to the chimney, so the
        // piece lands in it and the next one cannot come in.
        front.watchers.push_back([&] {
            if (staged || !InPlay()) return;
            staged = true;
            for (int y = 0; y <= 13; ++y) {
                BoardAt(3, y) = Cell{CellFlame, uint8_t(1 + y % 2)};
                BoardAt(4, y) = Cell{CellFlame, uint8_t(2 - y % 2)};
            }
            Game.CurrentPiece = Piece{4, {{}, {0, 3, 3}, {0, 3, 3}}};
            Game.Score = HighScoreTable[HighScoreCount - 1].Score + above;
        });
        // The name entry's edit field: light cyan cells from x 106, y 120.
        bool nameAsked = false;
        front.watchers.push_back([&] {
            if (Game.GameOver && graph::GraphicsOn() &&
                graph::GetPixel(210, 129) == ColorScheme[RoleLightCyan])
                nameAsked = true;
        });
        // With a name to enter, Esc cancels it and a key closes the top
        // ten; without, "Try again?" takes the n at once.
        const std::string script = std::string(kIntoTheFirstLevel) + "key Enter\nwait 300\n" +
                                   "key Space\nwait 1000\n"
                                   "key Enter\nwait 300\n" +  // YOU'RE TOASTED!!!
                                   (above ? "key Esc\nwait 300\nkey Esc\nwait 300\n" : "") +
                                   "key n\nwait 2000\n";
        EXPECT_EQ(Play(script, {}, front), 1) << "score above the tenth by " << above;
        EXPECT_TRUE(staged);
        EXPECT_EQ(nameAsked, above == 1) << "score above the tenth by " << above;
        EXPECT_EQ(Game.GameOver, 1);
        EXPECT_EQ(HighScoresChanged, 0) << "the name was cancelled";
    }
}

}  // namespace

TEST(CoreScenario, AResetOfTheTopTenClearsTheTopScoreField) {
    WatchedFront front;
    bool staged = false;
    int32_t topBeforeReset = -1;
    // In the idle menu, give the table and the status panel a top score.
    front.watchers.push_back([&] {
        if (staged || !graph::GraphicsOn() || Game.InGame) return;
        staged = true;
        HighScoreTable[0].Score = 777;
        Game.TopScore = 777;
    });
    bool markedChanged = false;
    front.watchers.push_back([&] {
        if (staged && topBeforeReset < 0) topBeforeReset = Game.TopScore;
        markedChanged = markedChanged || HighScoresChanged;
    });
    EXPECT_EQ(Play("wait 300\nkey Enter\nwait 300\nkey F6\nwait 300\nkey R\nwait 300\nkey Y\n"
                   "wait 300\nkey Esc\nwait 300\nkey Esc\nwait 300\nkey Y\nwait 2000\n",
                   {}, front),
              1);
    EXPECT_EQ(topBeforeReset, 777);
    EXPECT_EQ(Game.TopScore, 0);
    EXPECT_EQ(HighScoreTable[0].Score, 0);
    EXPECT_TRUE(markedChanged) << "the reset makes the exit write the table";
}
