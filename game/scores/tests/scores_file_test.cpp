// The score file: reading with its quirks, writing byte for byte, the
// insertion order, and saving through failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

#include "game/scores/high_scores.h"
#include "game/scores/run_error.h"
#include "game/scores/tests/scores_fixture.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/test_hooks.h"

using namespace game;
using namespace scorestest;

namespace {

// Builds file text as the game writes it, a score line and then a name line, each ended by CR LF:
// {7, "Old"} becomes 7, CR LF, Old, CR LF.
std::string Entries(std::initializer_list<std::pair<int32_t, std::string>> entries) {
    std::string out;
    for (auto& [score, name] : entries) out += std::to_string(score) + "\r\n" + name + "\r\n";
    return out;
}

// Entry 1 shows how a line is read. Entry 4 lies past the end of every file used here, so it shows
// what the reader leaves in entries the file does not reach.
struct LoadCase {
    const char* name;
    const char* file;  // nullptr: no file
    int32_t score1;
    const char* name1;
    int32_t score4;
    const char* name4;
};

TEST(ScoreFile, LoadingKeepsTheQuirksOfTheOriginalReader) {
    // A missing file keeps the dashes of the default table, while an empty one reads as score 0
    // and an empty name. Blanks and empty lines before a number are skipped, and so is the rest of
    // its line after a blank, so 77 junk gives 77. The Ctrl-Z text is split in two because a hex
    // escape takes every hex digit after it, and the 6 would become part of it.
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
        // With no file given nothing is written, and the new scratch folder holds no score file.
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
    // 12x fails where 77 junk passes, because only a blank may end the number. The lone minus sign
    // stands in the second entry, so later entries are checked too. 99999999999 does not fit in 32
    // bits, and 18446744073709551617 is 2 to the 64th plus 1, which would pass as 1 if the reader
    // let 64-bit arithmetic wrap.
    const char* bad[] = {"12x\r\nA\r\n", "0\r\nA\r\n-\r\nB\r\n", "99999999999\r\nA\r\n",
                         "1.5\r\nA\r\n", "18446744073709551617\r\nA\r\n"};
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

// Anything but a regular file is a file that cannot be opened: the default
// table, at once. Of a file that never ends only the first 20 lines count.
TEST(ScoreFile, ReadingTakesNoMoreThanTheTableFromAnyKindOfFile) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        int32_t score1;
        int error;  // the run-time error, 0 for none
    };
    std::string table;
    for (int k = 0; k < 10; ++k)
        table += std::to_string(900 - k) + "\r\nP" + std::to_string(k) + "\r\n";
    const Case cases[] = {
        {"a FIFO nobody writes", [](const std::string& p) { tests::MakeFifo(p); }, 0, 0},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, 0, 0},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, 0, 0},
        {"a table, then 4 GiB of hole",
         [&](const std::string& p) { tests::MakeSparseFile(p, table, uint64_t(4) << 30); }, 900, 0},
        {"4 GiB of zeros: not a number",
         [](const std::string& p) { tests::MakeSparseFile(p, "", uint64_t(4) << 30); }, 0, 106},
    };
    for (const Case& c : cases) {
        // The default table is put back here, so a 900 read in one case cannot be left over in the
        // next.
        StartScreen(true, false);
        c.make(ScoresPath);
        int error = 0;
        try {
            LoadHighScores();
        } catch (const RunError& e) {
            error = e.Number;
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(HighScoreTable[0].Score, c.score1) << c.name;
    }
}

// The expected text is written out by hand rather than taken from FormatHighScores, so a change in
// the file format shows up here.
TEST(ScoreFile, SavingWritesTwentyLinesByteForByte) {
    StartScreen(true, false);
    SaveHighScores();
    std::string defaults;
    for (int k = 0; k < 10; ++k) defaults += "0\r\n---------------\r\n";
    EXPECT_EQ(ReadAll(ScoresPath), defaults);

    InsertHighScore("AB             ", 1234);
    InsertHighScore("Neg", -5 + 6);  // 1 beats the zeros
    SaveHighScores();
    // The two new entries push two defaults out, and eight remain: 4 lines and 16 lines make the
    // 20.
    std::string expect = Entries({{1234, "AB             "}, {1, "Neg"}});
    for (int k = 0; k < 8; ++k) expect += "0\r\n---------------\r\n";
    EXPECT_EQ(ReadAll(ScoresPath), expect);
    // A save that succeeds clears the changed mark.
    EXPECT_EQ(HighScoresChanged, 0);
    EXPECT_EQ(tests::FolderNames(ScratchDir()), std::vector<std::string>{"PYROCAT.HGH"})
        << "no temporary file is left behind";

    // What was written reads back the same.
    auto saved = HighScoreTable;
    LoadHighScores();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(HighScoreTable[k].Name, saved[k].Name) << "entry " << k + 1;
}

// E1 to E10 hold 100 down to 10. New with 11 takes the last place from E10. Same with 50 goes in
// at index 5 above E6, which moves E6 to E9 down by one and drops New. Top with 100 goes above E1
// in the same way, so the newer of two equal scores ranks higher.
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
    // Interrupt 21h with AH = 0Dh is the DOS disk reset, which writes out the file buffers. The
    // handler counts these calls.
    pc::InstallVector(0x21, [&](pc::Regs& r) {
        if (r.ah() == 0x0D) flushes++;
    });
    EXPECT_EQ(IoErrorText(0), "");
    EXPECT_EQ(flushes, 0);
    EXPECT_EQ(IoErrorText(150), "Disk is write-protected.");
    EXPECT_EQ(IoErrorText(7), "Unknown Error.");
    EXPECT_EQ(IoErrorText(999), "Unknown Error.");
    // One flush for each of the three numbers that are not 0; number 0 means no error and does
    // nothing. The count is checked before the loop below, which asks for more texts and so adds
    // to it.
    EXPECT_EQ(flushes, 3);
    for (int n = 1; n < 300; ++n) EXPECT_LE(IoErrorText(uint16_t(n)).size(), 37u) << n;
}

// The screen while the save question shows `text`.
std::vector<uint8_t> QuestionScreen(const std::string& text) {
    // This starts a screen of its own, which also replaces the scratch folder and ScoresPath, so a
    // caller must take the picture before it sets up its files.
    StartScreen(true, false);
    std::vector<uint8_t> shown;
    Front().At(300, [&] { shown = Pixels(); });
    Front().KeysAt(400, {"A"});
    SaveFailedDialog(text);
    return shown;
}

// Whatever the file system does, the old file stays as it was or the new one
// is there whole, no temporary file is left, and a failure is asked about.
TEST(ScoreFile, SavingEndsWithTheOldFileOrTheNewOneWholeAndTheUserTold) {
    namespace fs = std::filesystem;
    using pc::hostfile::ReplaceStep;
    // Lives for one case and owns the file system that ScoresPath may point into. The next
    // StartScreen points ScoresPath back into a scratch folder.
    struct Place {
        std::unique_ptr<tests::SmallFileSystem> disk;
        std::string victim;  // a file that must not change
    };
    // Puts the score file on a small file system of its own; false where
    // none can be mounted.
    auto onOwnDisk = [](Place& place) {
        // The disk object is kept even when mounting fails, so that the spoil step can ask it and
        // fall back on an injected fault.
        place.disk = std::make_unique<tests::SmallFileSystem>(16);
        if (!place.disk->mounted) return false;
        ScoresPath = (place.disk->path / "PYROCAT.HGH").string();
        return true;
    };
    // A case runs as arrange, old file written, spoil, save. Both steps may be null. With told
    // null no question may appear at all.
    struct Case {
        const char* name;
        std::function<void(Place&)> arrange;  // before the old file is written
        std::function<void(Place&)> spoil;    // after it is written
        std::vector<std::string> answers;
        bool saved;
        const char* told;            // the question's error text; null: not asked
        const char* gone = nullptr;  // a name in the folder the save removes
    };
    // An injected fault is used up by the attempts it hits: after one Close fault a single Retry
    // saves, while the Write fault with count 2 takes two. Abort and Esc both leave the old file
    // and the changed mark.
    const Case cases[] = {
        {"the close fails: Abort",
         nullptr,
         [](Place&) { pc::hostfile::InjectReplaceFault(ReplaceStep::Close, EIO); },
         {"A"},
         false,
         "File access denied."},
        {"the close fails once: Retry",
         nullptr,
         [](Place&) { pc::hostfile::InjectReplaceFault(ReplaceStep::Close, EIO); },
         {"R"},
         true,
         "File access denied."},
        {"the disk is full: Abort",
         [&](Place& p) { onOwnDisk(p); },
         [](Place& p) {
             // Where the small disk could not be mounted, the same error is injected at the write
             // step, so the case expects the same outcome on either path. It relies on arrange
             // having set disk.
             if (p.disk->mounted)
                 p.disk->Fill();
             else
                 pc::hostfile::InjectReplaceFault(ReplaceStep::Write, ENOSPC);
         },
         {"A"},
         false,
         "Disk full."},
        {"the quota is used up: Abort",
         nullptr,
         [](Place&) { pc::hostfile::InjectReplaceFault(ReplaceStep::Write, EDQUOT); },
         {"A"},
         false,
         "Disk full."},
        {"the disk is full twice: Retry, Retry",
         nullptr,
         [](Place&) { pc::hostfile::InjectReplaceFault(ReplaceStep::Write, ENOSPC, 2); },
         {"r", "R"},
         true,
         "Disk full."},
        {"the folder cannot be written: Esc",
         [&](Place& p) { onOwnDisk(p); },
         [](Place& p) {
             if (!p.disk->MakeReadOnly())
                 pc::hostfile::InjectReplaceFault(ReplaceStep::Create, EACCES);
         },
         {"Esc"},
         false,
         "File access denied."},
        {"temporary names planted as links",
         nullptr,
         [](Place& p) {
             // Both links lead to the victim. A save that opened either name and wrote through it
             // would overwrite the victim's text, so the save has to pass by names that are
             // already taken.
             p.victim = ScratchDir() + "/victim";
             WriteAll(p.victim, "keep me");
             pc::hostfile::CountTemporaryNames();
             fs::create_symlink(p.victim, pc::hostfile::TemporaryName(ScoresPath, 0));
             fs::create_symlink(p.victim, ScratchDir() + "/PYROCAT.$$$");
         },
         {},
         true,
         nullptr},
        {"a read-only file behind a link",
         nullptr,
         [](Place& p) {
             // The link target is relative to the folder the link stands in, so it leads to the
             // moved file. The save must respect the mode of that file instead of replacing the
             // link with a new writable one.
             fs::create_directory(ScratchDir() + "/real");
             p.victim = ScratchDir() + "/real/scores";
             fs::rename(ScoresPath, p.victim);
             fs::permissions(p.victim, fs::perms(0444));
             fs::create_symlink("real/scores", ScoresPath);
         },
         {"A"},
         false,
         "File access denied."},
        {"a temporary a killed game left a minute ago",
         nullptr,
         [](Place&) {
             // The number appears in hex in the file name, which is how gone can name it below.
             // Both file times are set back 120 seconds so that the file counts as left behind and
             // not as one in use by a running save.
             const std::string left = pc::hostfile::TemporaryName(ScoresPath, 0x5eed0001);
             WriteAll(left, "half a tab");
             const timespec old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
             EXPECT_EQ(::utimensat(AT_FDCWD, left.c_str(), old, 0), 0);
         },
         {},
         true,
         nullptr,
         "PYROCAT.HGH.5eed0001.new"},
        {"a read-only file: Retry after it is made writable",
         nullptr,
         [](Place&) {
             // The mode changes at 350 ms, after the picture of the question at 300 and before the
             // answer at 400. The first attempt fails and the retry succeeds.
             fs::permissions(ScoresPath, fs::perms(0444));
             Front().At(350, [] { fs::permissions(ScoresPath, fs::perms(0644)); });
         },
         {"R"},
         true,
         "File access denied."},
    };
    const std::string old = Entries({{7, "Old"}});
    for (const Case& c : cases) {
        // Drawn before StartScreen, because QuestionScreen starts a screen itself and would undo
        // the case's setup.
        const std::vector<uint8_t> question =
            c.told ? QuestionScreen(c.told) : std::vector<uint8_t>{};
        StartScreen(true, false);
        Place place;
        if (c.arrange) c.arrange(place);
        // Written after arrange, which may move ScoresPath to another disk, and before spoil,
        // which may rename the file, change its mode or fill the disk around it.
        WriteAll(ScoresPath, old);
        if (c.spoil) c.spoil(place);
        InsertHighScore("Winner", 99);
        const std::string wanted = FormatHighScores();
        const std::string folder = fs::path(ScoresPath).parent_path().string();
        // The list is taken after spoil, so it includes planted links and folders. Whatever the
        // save adds and does not remove makes the later comparison fail.
        std::vector<std::string> names = tests::FolderNames(folder);
        if (c.gone) std::erase(names, std::string(c.gone));
        std::vector<uint8_t> shown;
        // If no question is asked, the save returns before 300 ms, this never runs, and shown
        // stays empty like question.
        Front().At(300, [&] { shown = Pixels(); });
        Front().KeysAt(400, c.answers);
        SaveHighScores();
        pc::hostfile::ClearReplaceFaults();

        EXPECT_EQ(ReadAll(ScoresPath), c.saved ? wanted : old) << c.name;
        // After a failed save the table still counts as changed, since the file does not hold it.
        EXPECT_EQ(HighScoresChanged, c.saved ? 0 : 1) << c.name;
        EXPECT_EQ(shown, question) << c.name << ": the question and its text";
        EXPECT_EQ(tests::FolderNames(folder), names) << c.name << ": nothing left behind";
        if (c.name == std::string("temporary names planted as links")) {
            EXPECT_EQ(ReadAll(place.victim), "keep me") << c.name;
            // The finished file must take the place of the score file itself; a planted link moved
            // there would show here.
            EXPECT_FALSE(fs::is_symlink(ScoresPath)) << c.name;
        }
        if (c.name == std::string("a read-only file behind a link")) {
            EXPECT_TRUE(fs::is_symlink(ScoresPath)) << c.name << ": the link stays";
            EXPECT_EQ(ReadAll(place.victim), old) << c.name << ": the file it leads to is kept";
            EXPECT_EQ(fs::status(place.victim).permissions(), fs::perms(0444)) << c.name;
        }
    }
}

// Two games that save at once never fail: each save is whole, and the file
// holds one of the two tables.
TEST(ScoreFile, TwoGamesSavingAtOnceNeverClash) {
    StartScreen(true, false);
    WriteAll(ScoresPath, Entries({{7, "Old"}}));
    std::string tables[2];
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        ResetHighScores();
        InsertHighScore(k ? "Second" : "First", 100 + k);
        tables[k] = FormatHighScores();
        // Each child gets its own copy of the memory, with the table just built for it, so the two
        // share only the files on disk. The parent saves nothing after the first write.
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            int status = 0;
            try {
                for (int i = 0; i < 100 && status == 0; ++i) {
                    // The mark is set again for each of the 100 saves, because a good save clears
                    // it; still set afterwards, it means the save failed.
                    HighScoresChanged = 1;
                    SaveHighScores();
                    if (HighScoresChanged) status = 1;
                }
            } catch (...) {
                status = 2;  // the question was shown and never answered
            }
            // The child must leave here and not return into the test runner. _exit also skips the
            // destructors of static objects, so the child does not remove the scratch folder the
            // others still use.
            _exit(status);
        }
    }
    for (pid_t child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    const std::string now = ReadAll(ScoresPath);
    // Whichever save came last wins, but its table must be there whole: First with 100 or Second
    // with 101 on top, never a mix.
    EXPECT_TRUE(now == tables[0] || now == tables[1]) << now;
    EXPECT_EQ(tests::FolderNames(ScratchDir()), std::vector<std::string>{"PYROCAT.HGH"});
}

TEST(ScoreFile, AFailedMoveIntoPlaceAlsoLeavesTheOldFile) {
    StartScreen(true, true);
    const std::string old = Entries({{7, "Old"}});
    WriteAll(ScoresPath, old);
    InsertHighScore("Winner", 99);
    // The new file is written, the move into place fails; then a click on Abort.
    pc::hostfile::InjectReplaceFault(pc::hostfile::ReplaceStep::Rename, EACCES);
    // The point lies on the Abort button of the save question.
    Front().ClickAt(200, 185, 123);
    // The sound is off unless the core says otherwise, and the check of the speaker log needs the
    // tone of the question.
    CoreLink.SoundOn = [] { return true; };
    SaveHighScores();
    EXPECT_EQ(ReadAll(ScoresPath), old);
    ASSERT_FALSE(pc::speaker::Log().empty());
    EXPECT_EQ(pc::speaker::Log().front().hz, 150u);
}

}  // namespace
