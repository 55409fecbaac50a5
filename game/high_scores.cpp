// The top-ten table and its file: reading with the original's quirks,
// writing all twenty lines, inserting a new score, the error texts.
#include "game/high_scores.h"

#include "game/run_error.h"
#include "game/text_reader.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"

namespace pyrocat {

std::array<HighScoreEntry, HighScoreCount> HighScoreTable = {};
uint8_t HighScoresChanged = 0;
std::string ScoresPath = "PYROCAT.HGH";
const std::string CancelledName = "\x01";
CoreLinkRecord CoreLink = {};

namespace {
constexpr uint16_t ErrInvalidNumber = 106;
constexpr uint16_t ErrDiskRead = 100;

// The new file is written under this name beside the old one, then moved
// over it: PYROCAT.HGH -> PYROCAT.$$$.
std::string ScratchPath(const std::string& path) {
    std::string p = path;
    size_t dot = p.rfind('.');
    size_t sep = p.find_last_of("/\\");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) p.erase(dot);
    return p + ".$$$";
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
        // the empty text, as the original's reader did.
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
    uint16_t err = pc::dos::ReadFile(ScoresPath, data, opened);
    if (err != 0) {
        if (!opened) return;  // no file: the default table, silently
        throw RunError{ErrDiskRead};
    }
    if (uint16_t bad = ParseHighScores(data)) throw RunError{bad};
}

void SaveHighScores() {
    // The original truncated PYROCAT.HGH and wrote it in place, so a failed
    // write lost every score. The table now goes to a scratch file that is
    // moved over the old one only when it is complete.
    const std::string scratch = ScratchPath(ScoresPath);
    for (;;) {
        uint16_t err = pc::dos::WriteFile(scratch, FormatHighScores());
        if (err == 0) err = pc::dos::RenameFile(scratch, ScoresPath);
        if (err == 0) {
            HighScoresChanged = 0;
            return;
        }
        pc::dos::DeleteFile(scratch);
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
    pc::Regs r;
    r.set_ah(0x0D);  // disk reset: flush the DOS buffers
    pc::Intr(0x21, r);
    switch (errorNumber) {
        case 1:
            return "Invalid function number.";
        case 2:
            return "File not found.";
        case 3:
            return "Path not found.";
        case 4:
            return "Too many open files.";
        case 5:
            return "File access denied.";
        case 6:
            return "Invalid file handle.";
        case 12:
            return "Invalid file access code.";
        case 15:
            return "Invalid drive number.";
        case 16:
            return "Cannot remove current directory.";
        case 17:
            return "Cannot rename across drives.";
        case 100:
            return "Disk read error.";
        case 101:
            return "Disk full.";
        case 102:
            return "File not assigned.";
        case 103:
            return "File not open.";
        case 104:
            return "File not open for input.";
        case 105:
            return "File not open for output.";
        case 106:
            return "Invalid numeric format.";
        case 150:
            return "Disk is write-protected.";
        case 151:
            return "Unknown unit.";
        case 152:
            return "Drive not ready.";
        case 153:
            return "Unknown command.";
        case 154:
            return "CRC error in data.";
        case 155:
            return "Bad drive request.";
        case 156:
            return "Disk seek error.";
        case 157:
            return "Unknown media type.";
        case 158:
            return "Sector not found.";
        case 159:
            return "Printer out of paper.";
        case 160:
            return "Device write fault.";
        case 161:
            return "Device read fault.";
        case 162:
            return "Hardware failure.";
        case 200:
            return "Division by zero.";
        case 201:
            return "Range check error.";
        case 202:
            return "Stack overflow error.";
        case 203:
            return "Heap overflow error.";
        case 204:
            return "Invalid pointer operation.";
        case 205:
            return "Floating point overflow.";
        case 206:
            return "Floating point underflow.";
        case 207:
            return "Invalid floating point operation.";
        case 208:
            return "Overlay manager not installed.";
        case 209:
            return "Overlay file read error.";
        default:
            return "Unknown Error.";
    }
}

std::string RunErrorReport(uint16_t number) {
    return "Runtime error " + std::to_string(number) + ": " + IoErrorText(number);
}

}  // namespace pyrocat
