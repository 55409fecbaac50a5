// The name entry, the top-ten screen with its reset question, and the save
// failure question, driven by keys and clicks.
#include <gtest/gtest.h>

#include "game/kit/clocks.h"
#include "game/kit/keyboard.h"
#include "game/kit/widgets.h"
#include "game/scores/high_scores.h"
#include "game/scores/tests/scores_fixture.h"
#include "platform/graph/graph.h"

using namespace game;
using namespace scorestest;

namespace {

// The name must have at most 15 characters: the subtraction is unsigned, so a longer one would
// wrap to a huge count and the string constructor would throw.
std::string Padded(const std::string& s) {
    return s + std::string(15 - s.size(), ' ');
}

// Each case types into a fresh name entry and compares the returned string. Except for Cancel, the
// result has exactly 15 characters, since cells never typed in come back as blanks.
TEST(NameEntry, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::string expect;
    };
    // The cursor stands on a cell, and a typed letter replaces that cell and steps right. After A,
    // B, C it is on cell 4; Left puts it on C, Backspace removes C and steps to B, and X replaces
    // B, which gives AX. With 17 characters typed, e fills cell 15, then f and g replace it in
    // turn, so g is the last one kept.
    const Case cases[] = {
        {"two letters are padded with 13 blanks", {"A", "b", "Enter"}, Padded("Ab")},
        {"Enter at once keeps 15 blanks", {"Enter"}, Padded("")},
        {"Backspace takes the cell under the cursor, then steps left",
         {"A", "B", "C", "Left", "Backspace", "X", "Enter"},
         Padded("AX")},
        {"Backspace takes the cell under the cursor, not the one before it",
         {"A", "B", "C", "Left", "Left", "Backspace", "Enter"},
         Padded("AC")},
        {"Backspace after the last letter removes a blank",
         {"A", "B", "C", "Backspace", "X", "Enter"},
         Padded("ABX")},
        {"Backspace in the first cell does nothing", {"Backspace", "A", "Enter"}, Padded("A")},
        {"Del removes at the cursor without moving",
         {"A", "B", "C", "Home", "Del", "Z", "Enter"},
         Padded("ZC")},
        {"Left stops at the first cell", {"A", "Left", "Left", "B", "Enter"}, Padded("B")},
        {"Right moves over blanks", {"Right", "Right", "x", "Enter"}, Padded("  x")},
        {"End goes to cell 15", {"A", "End", "Z", "Enter"}, "A             Z"},
        {"typing past cell 15 keeps replacing it",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b", "c", "d", "e", "f", "g",
          "Enter"},
         "1234567890abcdg"},
        {"other keys change nothing", {"F1", "Tab", "Up", "A", "Enter"}, Padded("A")},
        {"Esc cancels", {"A", "Esc"}, CancelledName},
    };
    for (const Case& c : cases) {
        StartScreen(true, false);
        auto before = Pixels();
        // The keys are queued before the dialog opens, because EnterName returns only when it has
        // been answered. They arrive from 10 ms on, one each millisecond.
        Front().KeysAt(10, c.keys);
        std::string name;
        EnterName(name);
        EXPECT_EQ(name, c.expect) << c.name;
        EXPECT_EQ(Pixels(), before) << c.name << ": the screen is not restored";
    }
}

TEST(NameEntry, MouseAnswers) {
    struct Case {
        const char* name;
        int x, y;
        uint16_t buttons;
        std::string expect;
    };
    // The points are screen pixels; button value 1 is the left button and 2 the right one. A right
    // click cancels wherever it lands, here away from both buttons.
    const Case cases[] = {
        {"OK", 135, 141, 1, Padded("Jo")},
        {"Cancel", 185, 141, 1, CancelledName},
        {"the right button", 200, 20, 2, CancelledName},
        {"the quit item", 40, 137, 1, CancelledName},
    };
    for (const Case& c : cases) {
        StartScreen(true, true);
        // J and o arrive at 10 and 11 ms, well before the click at 100, so OK has a name to return
        // and Cancel has one to throw away. The picture at 60 ms falls between the two.
        Front().KeysAt(10, {"J", "o"});
        Front().ClickAt(100, c.x, c.y, c.buttons);
        if (c.buttons == 1 && c.x == 135) Front().At(60, [] { Shot("scores_name_entry"); });
        std::string name;
        EnterName(name);
        EXPECT_EQ(name, c.expect) << c.name;
    }
}

// Records the calls made through CoreLink.SetTopScore. The members are static because Set has no
// object to write to, so calls has to be cleared before each case, and last tells something only
// when calls is not 0.
struct TopScoreSpy {
    static inline int calls = 0;
    static inline int32_t last = -1;
    static void Set(int32_t s) {
        calls++;
        last = s;
    }
};

// Scores fall from 90000 to 9000 in steps of 9000, so no entry is 0 and a reset shows in the first
// one.
void FillTable() {
    for (int k = 0; k < 10; ++k)
        HighScoreTable[k] = {Padded("Hoser " + std::to_string(k + 1)), 90000 - 9000 * k};
}

TEST(TopTen, ResetWithYesEmptiesTheTableAndNoKeepsIt) {
    struct Case {
        const char* name;
        bool mouse;
        std::vector<std::pair<int, int>> clicks;  // used with the mouse
        std::vector<std::string> keys;            // used without
        bool reset;
    };
    const Case cases[] = {
        {"keys R, Y, C", false, {}, {"R", "y", "C"}, true},
        {"keys R, N, Enter", false, {}, {"r", "N", "Enter"}, false},
        {"clicks Reset, Yes, Continue", true, {{130, 157}, {139, 107}, {190, 157}}, {}, true},
        {"clicks Reset, No, Continue", true, {{130, 157}, {179, 107}, {190, 157}}, {}, false},
    };
    for (const Case& c : cases) {
        StartScreen(true, c.mouse);
        FillTable();
        // This has to follow StartScreen, which empties CoreLink.
        CoreLink.SetTopScore = TopScoreSpy::Set;
        TopScoreSpy::calls = 0;
        Front().KeysAt(100, c.keys);
        uint64_t t = 100;
        // The three clicks come at 400, 700 and 1000 ms. The pictures at 80, 500 and 800 ms
        // therefore show the table, the open question and the table after the answer.
        for (auto [x, y] : c.clicks) Front().ClickAt(t += 300, x, y);
        if (c.mouse && c.reset) {
            Front().At(80, [] { Shot("scores_top_ten"); });
            Front().At(500, [] { Shot("scores_confirm_reset"); });
            Front().At(800, [] { Shot("scores_top_ten_after_reset"); });
        }
        auto before = Pixels();
        ShowTopTen();
        EXPECT_EQ(Pixels(), before) << c.name << ": the screen is not restored";
        // The key that closed the screen must not stay in KeyCode, where the caller would find it.
        EXPECT_EQ(KeyCode, KeyNone) << c.name;
        if (c.reset) {
            EXPECT_EQ(HighScoreTable[0].Score, 0) << c.name;
            EXPECT_EQ(HighScoreTable[0].Name, "---------------") << c.name;
            EXPECT_EQ(HighScoresChanged, 1) << c.name;
            EXPECT_EQ(TopScoreSpy::calls, 1) << c.name;
            EXPECT_EQ(TopScoreSpy::last, 0) << c.name;
        } else {
            EXPECT_EQ(HighScoreTable[0].Score, 90000) << c.name;
            EXPECT_EQ(HighScoresChanged, 0) << c.name;
            EXPECT_EQ(TopScoreSpy::calls, 0) << c.name;
        }
    }
}

// X is no leaving answer: it must be passed over and Esc must end the screen.
TEST(TopTen, EndsOnEveryLeavingAnswer) {
    const std::vector<std::string> leave[] = {{"C"},     {"c"},     {"Esc"},
                                              {"Enter"}, {"Space"}, {"X", "Esc"}};
    for (const auto& keys : leave) {
        StartScreen(false, false);
        Front().KeysAt(10, keys);
        if (keys[0] == "C") Front().At(5, [] { Shot("scores_top_ten_cga_keys"); });
        ShowTopTen();
        // Had an earlier key ended the screen, the later one would still be queued here.
        EXPECT_TRUE(Front().actions.empty()) << keys[0];
    }
    // The mouse runs need no check after the call: if the click did not end the screen, the wait
    // would run past the front end's time limit and throw.
    StartScreen(true, true);
    Front().ClickAt(50, 10, 10, 2);
    ShowTopTen();
    StartScreen(true, true);
    Front().ClickAt(50, 40, 137);  // the quit item
    ShowTopTen();
}

// The screen stays open for about 5 seconds, 500 hundredths. If only Now moved on, the fall would
// seem 530 hundredths old instead of 30, so the clocks must be shifted by the same amount as Now.
TEST(TopTen, TimeSpentOnTheScreenDoesNotCountForTheGame) {
    StartScreen(true, false);
    Now = CurrentHundredths();
    GameClocks.LastFall = Now - 30;
    GameClocks.LastNewFlame = Now - 1500;
    Front().KeysAt(5000, {"C"});
    ShowTopTen();
    EXPECT_GE(Now - CurrentHundredths(), -1);
    EXPECT_EQ(Now - GameClocks.LastFall, 30);
    EXPECT_EQ(Now - GameClocks.LastNewFlame, 1500);
}

TEST(SaveFailed, AnswersAndItsFourthLine) {
    struct Case {
        const char* name;
        bool mouse;
        std::vector<std::string> keys;
        std::pair<int, int> click;
        bool retry;
    };
    // The result is true for Retry and false for every way of giving up. The click is used only in
    // the mouse cases, and the one at (20, 20) is sent with the right button.
    const Case cases[] = {
        {"R retries", false, {"r"}, {0, 0}, true},
        {"A aborts", false, {"a"}, {0, 0}, false},
        {"Esc aborts", false, {"Esc"}, {0, 0}, false},
        {"Retry button", true, {}, {135, 123}, true},
        {"Abort button", true, {}, {185, 123}, false},
        {"right button aborts", true, {}, {20, 20}, false},
    };
    for (const Case& c : cases) {
        StartScreen(true, c.mouse);
        Front().KeysAt(400, c.keys);
        if (c.mouse)
            Front().ClickAt(400, c.click.first, c.click.second, c.click.first == 20 ? 2 : 1);
        // The question is up at 300 ms and answered at 400, so the picture shows it waiting.
        if (c.retry)
            Front().At(
                300, [m = c.mouse] { Shot(m ? "scores_save_failed" : "scores_save_failed_keys"); });
        auto before = Pixels();
        EXPECT_EQ(SaveFailedDialog(IoErrorText(150)), c.retry) << c.name;
        EXPECT_EQ(Pixels(), before) << c.name;
    }
}

}  // namespace
