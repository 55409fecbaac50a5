// Ram Lens: the memory report. Everything the report needs is read from the
// machine (memory, vectors, services) before the first line is written; the
// sections then go out in a fixed order through ReportLine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/machine.h"

namespace memreport {

constexpr int kPauseLines = 23;  // lines to a screen page, before the prompt
constexpr int kMaxRows = 512;    // RowTable and OwnedBlocks hold this many
constexpr size_t kRowWidth = 80;

struct OwnedBlock {
    uint16_t owner = 0;
    uint16_t size = 0;  // paragraphs
};

struct MemoryStatus {
    bool A20Enabled = false;
    bool HmaExists = false;
    bool HmaAvailable = false;
    bool UmbImplemented = false;
    bool DosHigh = false;
};

// Program-wide state of one run.
struct LensState {
    std::vector<std::string> args;
    uint16_t PauseMode = 0;  // bit 0: pause every 23 lines; bit 1: pause at the end
    uint16_t LinesSincePause = 0;
    bool MousePresent = false;
    uint32_t ProgramImageSize = 0;  // bytes from the program's PSP to its heap
    uint8_t DosMajor = 0, DosMinor = 0;

    std::vector<std::string> RowTable;  // RowCount is its size
    std::vector<OwnedBlock> OwnedBlocks;
    bool CollectPass = false;
    uint16_t CommandSegments[2] = {0, 0};
    int32_t LargestFreeUpper = -1;
    std::string LargestFreeRow;
    bool UpperChainSkipped = false;

    MemoryStatus Status;
    pc::FarPtr XmsEntry;
    std::string StandardExtendedLine;
};
extern LensState state;

// Where the report goes. The default writes to the host's standard output;
// tests collect it. A sink returns false when the write failed.
using OutputSink = std::function<bool(const std::string&)>;
void SetOutputSink(OutputSink sink);
// Hands buffered output to the host (before a wait, at the end).
void FlushOutput();

// Runs lens with its arguments on the machine as it is (pc::machine()
// with an image installed) and returns the exit code.
int RunLens(const std::vector<std::string>& args);

// ---------------------------------------------------------------- frame
void Write(const std::string& text);  // no line end, not counted
void ReportLine(const std::string& text);
void WaitKeyOrClick();
uint16_t PollKey();
uint16_t ReadMouseButtons();
bool SwitchGiven(const std::string& sw);
extern const char* const kRuler;

// ---------------------------------------------------------------- text
std::string HexByte(uint8_t b);
std::string HexWord(uint16_t w);
std::string IntText(int16_t v);
std::string PadRight(const std::string& text, char fill, int width);
std::string UpperText(const std::string& text);
std::string DateText(bool dayName, bool century);
std::string TimeText(bool seconds);
// The free bytes and the largest free block of the program's heap: the
// program allocates nothing, and its heap starts where its block ends.
uint32_t HeapFreeBytes();
uint32_t HeapLargestFree();

// A 32-bit signed decimal right-aligned in width (wider values take more).
std::string RightInt(int32_t v, int width);
// num/den with `decimals` decimals, rounded halves upwards on the exact
// value, right-aligned in width.
std::string FixedText(uint64_t num, uint64_t den, int decimals, int width);
// "<bytes> bytes (<K>K)---<label>": the figure lines of the totals.
std::string FigureLine(int32_t kilobytes, const std::string& label);

// ---------------------------------------------------------------- sections
void TakeCommandSegments();
void BuildRowTable();  // walks, device rows, cleaning, sorting
void WalkMemoryChains();
void DeviceRows();
void PrintMemoryMap();
void ConventionalTotals();
void ProbeMemoryStatus();
void MemoryStatusSection();
void EmsSection();
void ExtendedSection();
void XmsSection();

// The XMS driver: installation check (INT 2Fh AX=4300h), its entry point
// (AX=4310h), and a call of a function through state.XmsEntry.
bool XmsInstalled();
pc::FarPtr XmsEntryPoint();
pc::Regs XmsCall(uint8_t function, uint16_t dx = 0, uint8_t bl = 0);

// The list of lists (INT 21h AH=52h).
pc::FarPtr ListOfLists();

}  // namespace memreport
