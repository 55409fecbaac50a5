// The top-ten table of Hosers, its file PYROCAT.HGH beside the program, and
// the three dialogs around it: the name entry, the top-ten screen with its
// reset question, and the retry question when the file cannot be saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

struct HighScoreEntry {
    std::string Name;  // 0..15 characters as entered, trailing blanks kept
    int32_t Score = 0;
};

constexpr int HighScoreCount = 10;
constexpr int HighScoreNameLength = 15;

// Entry 1, the best, is HighScoreTable[0]; entry 10 is HighScoreTable[9].
// Kept in descending order of Score by InsertHighScore.
extern std::array<HighScoreEntry, HighScoreCount> HighScoreTable;
// 1 once the table differs from the file; SaveHighScores clears it.
extern uint8_t HighScoresChanged;
// The score file beside the program, set by start-up before LoadHighScores.
extern std::string ScoresPath;
// What EnterName returns when the player cancels: one character of code 1.
extern const std::string CancelledName;

// All ten entries become the default entry: 15 hyphens, score 0.
void ResetHighScores();
// Reads ScoresPath into the table. A missing file leaves the default table;
// a bad number or a read error throws RunError (106 for the number).
void LoadHighScores();
// Writes the table to ScoresPath, asking SaveFailedDialog on failure. The
// new file is written beside the old one and moved into place when whole.
void SaveHighScores();
// The caller guarantees score > HighScoreTable[9].Score.
void InsertHighScore(const std::string& name, int32_t score);

// The name entry dialog: a 15-character name, or CancelledName.
void EnterName(std::string& name);
// The top-ten screen (F6, and after a game), with its Reset button.
void ShowTopTen();
// The reset question of ShowTopTen; KeyCode holds 'Y' or 'N'.
void ConfirmReset();
// The save failure question at exit; true when the player asks to retry.
bool SaveFailedDialog(const std::string& errorText);
// The message for a DOS or run-time error number; "" for 0.
std::string IoErrorText(uint16_t errorNumber);

// What this library needs of the game core above it, filled in by the core
// at start-up: whether sound is on, and the top score of the status panel,
// which a confirmed reset sets and redraws. Left empty, sound counts as off
// and no field is redrawn.
struct CoreLinkRecord {
    bool (*SoundOn)() = nullptr;
    void (*SetTopScore)(int32_t score) = nullptr;  // store TopScore, redraw its field
};
extern CoreLinkRecord CoreLink;

// The file image and its reader, without the file itself (also used by the
// tests and the fuzz target). ParseHighScores resets the table first and
// returns 0, or 106 when a score is not a valid number.
uint16_t ParseHighScores(const std::string& text);
std::string FormatHighScores();

}  // namespace game
