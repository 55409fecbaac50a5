// The top-ten table and its file: reading it (a missing score reads 0),
// writing all twenty lines, inserting a new score, the error texts.
#include "game/scores/high_scores.h"

#include "game/scores/run_error.h"
#include "game/scores/text_reader.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"

namespace game {

std::array<HighScoreEntry, HighScoreCount> HighScoreTable = {};
uint8_t HighScoresChanged = 0;
std::string ScoresPath = "PYROCAT.HGH";
const std::string CancelledName = "\x01";
CoreLinkRecord CoreLink = {};

namespace {
constexpr uint16_t ErrInvalidNumber = 106;
constexpr uint16_t ErrDiskRead = 100;

// The table's 20 lines are all that is read of the file, and no more than
// this many bytes of them.
constexpr size_t kScoreFileBytes = 64 * 1024;

// DOS disk reset (function 0Dh): writes out and empties the DOS file buffers.
void FlushDiskBuffers() {
    pc::Regs r;
    r.set_ah(0x0D);
    pc::Intr(0x21, r);
}

// The message for each error number: the DOS file functions (1..17), the
// file layer (100..106), the critical errors (150..162) and the run-time
// errors (200..209).
struct ErrorMessageEntry {
    uint16_t Number;
    const char* Text;
};
constexpr ErrorMessageEntry kErrorMessages[] = {
    {1, "Invalid function number."},
    {2, "File not found."},
    {3, "Path not found."},
    {4, "Too many open files."},
    {5, "File access denied."},
    {6, "Invalid file handle."},
    {12, "Invalid file access code."},
    {15, "Invalid drive number."},
    {16, "Cannot remove current directory."},
    {17, "Cannot rename across drives."},
    {100, "Disk read error."},
    {101, "Disk full."},
    {102, "File not assigned."},
    {103, "File not open."},
    {104, "File not open for input."},
    {105, "File not open for output."},
    {106, "Invalid numeric format."},
    {150, "Disk is write-protected."},
    {151, "Unknown unit."},
    {152, "Drive not ready."},
    {153, "Unknown command."},
    {154, "CRC error in data."},
    {155, "Bad drive request."},
    {156, "Disk seek error."},
    {157, "Unknown media type."},
    {158, "Sector not found."},
    {159, "Printer out of paper."},
    {160, "Device write fault."},
    {161, "Device read fault."},
    {162, "Hardware failure."},
    {200, "Division by zero."},
    {201, "Range check error."},
    {202, "Stack overflow error."},
    {203, "Heap overflow error."},
    {204, "Invalid pointer operation."},
    {205, "Floating point overflow."},
    {206, "Floating point underflow."},
    {207, "Invalid floating point operation."},
    {208, "Overlay manager not installed."},
    {209, "Overlay file read error."},
};

std::string ErrorMessage(uint16_t errorNumber) {
    for (const ErrorMessageEntry& e : kErrorMessages)
        if (e.Number == errorNumber) return e.Text;
    return "Unknown Error.";
}
}  // namespace

void ResetHighScores() {
    for (HighScoreEntry& e : HighScoreTable) e = {std::string(HighScoreNameLength, '-'), 0};
}

uint16_t ParseHighScores(const std::string& text) {
    ResetHighScores();
    TextReader in(text);
    for (HighScoreEntry& e : HighScoreTable) {
        // A missing score at the end of the file reads 0, a missing name as
        // the empty text.
        if (!in.ReadInteger(e.Score)) return ErrInvalidNumber;
        in.SkipLine();
        e.Name = in.ReadLine(HighScoreNameLength);
        in.SkipLine();
    }
    return 0;
}

std::string FormatHighScores() {
    std::string out;
    for (const HighScoreEntry& e : HighScoreTable)
        out += std::to_string(e.Score) + "\r\n" + e.Name + "\r\n";
    return out;
}

void LoadHighScores() {
    ResetHighScores();
    std::string data;
    bool opened = false;
    uint16_t err =
        pc::dos::ReadFile(ScoresPath, data, opened, {kScoreFileBytes, 2 * HighScoreCount});
    if (err != 0) {
        if (!opened) return;  // no file: the default table, silently
        throw RunError{ErrDiskRead};
    }
    if (uint16_t bad = ParseHighScores(data)) throw RunError{bad};
}

void SaveHighScores() {
    // The file is replaced whole or not at all: a failed write leaves the
    // old file as it was.
    for (;;) {
        uint16_t err = pc::dos::WriteFile(ScoresPath, FormatHighScores());
        if (err == 0) {
            HighScoresChanged = 0;
            return;
        }
        if (!SaveFailedDialog(IoErrorText(err))) return;
    }
}

void InsertHighScore(const std::string& name, int32_t score) {
    int k = 0;
    while (k < HighScoreCount && HighScoreTable[k].Score > score) k++;
    if (k == HighScoreCount) return;  // not a top-ten score after all
    for (int i = HighScoreCount - 1; i > k; --i) HighScoreTable[i] = HighScoreTable[i - 1];
    HighScoreTable[k] = {name.substr(0, HighScoreNameLength), score};
    HighScoresChanged = 1;
}

std::string IoErrorText(uint16_t errorNumber) {
    if (errorNumber == 0) return "";
    FlushDiskBuffers();
    return ErrorMessage(errorNumber);
}

std::string RunErrorReport(uint16_t number) {
    return "Runtime error " + std::to_string(number) + ": " + IoErrorText(number);
}

}  // namespace game
