// The score file: reading with its quirks, writing byte for byte, the
// insertion order, and saving through failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/scores/high_scores.h"
#include "game/scores/run_error.h"
#include "game/scores/tests/scores_fixture.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/test_hooks.h"

using namespace game;
using namespace scorestest;

namespace {

std::string Entries(std::initializer_list<std::pair<int32_t, std::string>> entries) {
    std::string out;
    for (auto& [score, name] : entries) out += std::to_string(score) + "\r\n" + name + "\r\n";
    return out;
}

struct LoadCase {
    const char* name;
    const char* file;  // nullptr: no file
    int32_t score1;
    const char* name1;
    int32_t score4;
    const char* name4;
};

TEST(ScoreFile, LoadingKeepsTheQuirksOfTheOriginalReader) {
    const LoadCase cases[] = {
        {"missing file: the default table", nullptr, 0, "---------------", 0, "---------------"},
        {"three entries: the rest read 0 and empty", "500\r\nAnn\r\n400\r\nBob\r\n300\r\nCy\r\n",
         500, "Ann", 0, ""},
        {"a long name is cut to 15", "9\r\nABCDEFGHIJKLMNOPQRSTU\r\n8\r\nx\r\n", 9,
         "ABCDEFGHIJKLMNO", 0, ""},
        {"trailing blanks and a negative score", "-42\r\nAl   \r\n", -42, "Al   ", 0, ""},
        {"rest of the score line skipped, blanks before it too", "  \r\n\r\n  77 junk\r\nZed\r\n",
         77, "Zed", 0, ""},
        {"lines end in LF alone", "5\nEve\n", 5, "Eve", 0, ""},
        {"the file ends at a Ctrl-Z",
         "5\r\nEve\r\n\x1A"
         "6\r\nMo\r\n",
         5, "Eve", 0, ""},
        {"an empty file", "", 0, "", 0, ""},
    };
    for (const LoadCase& c : cases) {
        StartScreen(true, false);
        if (c.file) WriteAll(ScoresPath, c.file);
        LoadHighScores();
        EXPECT_EQ(HighScoreTable[0].Score, c.score1) << c.name;
        EXPECT_EQ(HighScoreTable[0].Name, c.name1) << c.name;
        EXPECT_EQ(HighScoreTable[3].Score, c.score4) << c.name;
        EXPECT_EQ(HighScoreTable[3].Name, c.name4) << c.name;
        EXPECT_EQ(HighScoresChanged, 0) << c.name;
    }
}

TEST(ScoreFile, LinesAfterTheTwentiethAreIgnored) {
    StartScreen(true, false);
    std::string file;
    for (int k = 1; k <= 10; ++k)
        file += std::to_string(1000 - k) + "\r\nP" + std::to_string(k) + "\r\n";
    WriteAll(ScoresPath, file + "not a number\r\n12\r\n");
    LoadHighScores();
    EXPECT_EQ(HighScoreTable[9].Score, 990);
    EXPECT_EQ(HighScoreTable[9].Name, "P10");
}

TEST(ScoreFile, ABadNumberIsAFatalErrorOneHundredSix) {
    const char* bad[] = {"12x\r\nA\r\n", "0\r\nA\r\n-\r\nB\r\n", "99999999999\r\nA\r\n",
                         "1.5\r\nA\r\n"};
    for (const char* file : bad) {
        StartScreen(true, false);
        WriteAll(ScoresPath, file);
        try {
            LoadHighScores();
            ADD_FAILURE() << "no error for " << file;
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number, 106) << file;
        }
    }
    EXPECT_EQ(RunErrorReport(106), "Runtime error 106: Invalid numeric format.");
}

TEST(ScoreFile, AFolderInPlaceOfTheFileIsAReadError) {
    StartScreen(true, false);
    std::filesystem::create_directory(ScoresPath);
    try {
        LoadHighScores();
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number, 100);
    }
}

TEST(ScoreFile, SavingWritesTwentyLinesByteForByte) {
    StartScreen(true, false);
    SaveHighScores();
    std::string defaults;
    for (int k = 0; k < 10; ++k) defaults += "0\r\n---------------\r\n";
    EXPECT_EQ(ReadAll(ScoresPath), defaults);

    InsertHighScore("AB             ", 1234);
    InsertHighScore("Neg", -5 + 6);  // 1 beats the zeros
    SaveHighScores();
    std::string expect = Entries({{1234, "AB             "}, {1, "Neg"}});
    for (int k = 0; k < 8; ++k) expect += "0\r\n---------------\r\n";
    EXPECT_EQ(ReadAll(ScoresPath), expect);
    EXPECT_EQ(HighScoresChanged, 0);
    EXPECT_FALSE(std::filesystem::exists(ScratchDir() + "/PYROCAT.$$$"));

    // What was written reads back the same.
    auto saved = HighScoreTable;
    LoadHighScores();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(HighScoreTable[k].Name, saved[k].Name) << "entry " << k + 1;
}

TEST(ScoreFile, InsertionPutsALaterEqualScoreAboveAndDropsTheTenth) {
    StartScreen(true, false);
    for (int k = 0; k < 10; ++k) HighScoreTable[k] = {"E" + std::to_string(k + 1), 100 - 10 * k};
    InsertHighScore("New", 11);  // one point above the tenth (10)
    EXPECT_EQ(HighScoreTable[9].Name, "New");
    EXPECT_EQ(HighScoreTable[8].Name, "E9");
    InsertHighScore("Same", 50);  // equal to E6
    EXPECT_EQ(HighScoreTable[5].Name, "Same");
    EXPECT_EQ(HighScoreTable[6].Name, "E6");
    EXPECT_EQ(HighScoreTable[9].Name, "E9");  // New fell out
    InsertHighScore("Top", 100);
    EXPECT_EQ(HighScoreTable[0].Name, "Top");
    EXPECT_EQ(HighScoreTable[1].Name, "E1");
    EXPECT_EQ(HighScoresChanged, 1);
}

TEST(ScoreFile, ErrorTextsFlushDosAndFitTheDialog) {
    StartScreen(true, false);
    int flushes = 0;
    pc::InstallVector(0x21, [&](pc::Regs& r) {
        if (r.ah() == 0x0D) flushes++;
    });
    EXPECT_EQ(IoErrorText(0), "");
    EXPECT_EQ(flushes, 0);
    EXPECT_EQ(IoErrorText(150), "Disk is write-protected.");
    EXPECT_EQ(IoErrorText(7), "Unknown Error.");
    EXPECT_EQ(IoErrorText(999), "Unknown Error.");
    EXPECT_EQ(flushes, 3);
    for (int n = 1; n < 300; ++n) EXPECT_LE(IoErrorText(uint16_t(n)).size(), 37u) << n;
}

// The old file stays as it was whatever happens to the new one.
TEST(ScoreFile, SaveFailureRetriedThenSavedOrAbortedWithTheOldFileIntact) {
    struct Case {
        const char* name;
        int faults;  // failing writes or moves in a row
        std::vector<std::string> answers;
        bool saved;
    };
    const Case cases[] = {
        {"fails once, Retry, saved", 1, {"R"}, true},
        {"fails twice, Retry twice, saved", 2, {"r", "R"}, true},
        {"fails, Abort", 1, {"A"}, false},
        {"fails, Esc aborts", 1, {"Esc"}, false},
    };
    for (const Case& c : cases) {
        StartScreen(true, false);
        const std::string old = Entries({{7, "Old"}});
        WriteAll(ScoresPath, old);
        InsertHighScore("Winner", 99);
        pc::dos::InjectFileFault(150, c.faults);
        Front().KeysAt(100, c.answers);
        SaveHighScores();
        EXPECT_FALSE(std::filesystem::exists(ScratchDir() + "/PYROCAT.$$$")) << c.name;
        if (c.saved) {
            EXPECT_EQ(ReadAll(ScoresPath).substr(0, 12), "99\r\nWinner\r\n") << c.name;
            EXPECT_EQ(HighScoresChanged, 0) << c.name;
        } else {
            EXPECT_EQ(ReadAll(ScoresPath), old) << c.name;
            EXPECT_EQ(HighScoresChanged, 1) << c.name;
        }
    }
}

TEST(ScoreFile, AFailedMoveIntoPlaceAlsoLeavesTheOldFile) {
    StartScreen(true, true);
    const std::string old = Entries({{7, "Old"}});
    WriteAll(ScoresPath, old);
    InsertHighScore("Winner", 99);
    // The write of the new file succeeds, the move fails; then a click on Abort.
    pc::dos::InjectFileFault(5, 1, 1);
    Front().ClickAt(200, 185, 123);
    CoreLink.SoundOn = [] { return true; };
    SaveHighScores();
    EXPECT_EQ(ReadAll(ScoresPath), old);
    ASSERT_FALSE(pc::speaker::Log().empty());
    EXPECT_EQ(pc::speaker::Log().front().hz, 150u);
}

}  // namespace
