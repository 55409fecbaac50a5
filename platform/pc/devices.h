// The devices of the virtual PC: keyboard, clock, speaker, mouse driver,
// printer, files and program execution. Programs reach them through the
// PC services they stand in for (INT 16h, INT 21h, INT 33h ...) or through
// the small namespaces below; the front end feeds and drains them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/machine.h"

namespace pc {

// ---------------------------------------------------------------- front end
// What the devices need of the host. The headless, terminal and SDL front
// ends implement it; only they touch the host's screen and input.
struct FrontEnd {
    virtual ~FrontEnd() = default;
    // Moves pending host input into the keyboard buffer and the mouse state.
    virtual void Poll() = 0;
    // The program polled and found nothing: wait about a millisecond
    // (headless: advance the virtual clock by a small fixed step).
    virtual void Idle() = 0;
    // The screen may have changed; show it if it did.
    virtual void Present() {}
    // Speaker on at hz, or off with 0.
    virtual void Tone(uint32_t /*hz*/) {}
    // Milliseconds since start, and the wall-clock time of day in ms since
    // midnight and the date. The headless front end answers virtual time.
    // The defaults of the last two read the host's wall clock.
    virtual uint64_t Millis() = 0;
    virtual uint32_t TimeOfDayMs();
    virtual void Today(int& year, int& month, int& day, int& weekday);
    // Lets virtual time pass in a blocking delay (the real front ends sleep).
    virtual void Sleep(uint32_t ms) = 0;
    // Whether a terminal or window sits on standard output (the DOS console).
    virtual bool StdoutIsConsole() { return false; }
    // A child program takes the console over while it runs (dos::Exec) and
    // gives it back when it ends.
    virtual void Suspend() {}
    virtual void Resume() {}
};

// The front end of this process; a do-nothing one until SetFrontEnd.
FrontEnd& front();
void SetFrontEnd(FrontEnd* f);

// ---------------------------------------------------------------- screen
// What a front end shows. The graphics, text and window layers publish
// their screen here; a front end renders whatever is published.
struct Screen {
    enum Kind { None, Pixels, Text } kind = None;
    // Pixels: width x height, rendered as 0xRRGGBB by render().
    int width = 0, height = 0;
    std::function<void(std::vector<uint32_t>& rgb)> render;
    // Text: rows x cols cells of character (code page 437) and attribute
    // at the given segment of video memory; mono selects the monochrome look.
    int rows = 25, cols = 80;
    uint16_t segment = 0xB800;
    bool mono = false;
    int cursorRow = 0, cursorCol = 0;
    bool cursorHidden = false;
    // Bumped by the owner on every change, so front ends redraw only then.
    uint32_t generation = 0;
};
Screen& screen();
void ScreenChanged();  // generation++

// ---------------------------------------------------------------- keyboard
namespace bios {
// BIOS key code: scan code in the high byte, character in the low byte.
// Returns false when the type-ahead buffer is full.
bool PushKey(uint16_t code);
bool KeyWaiting();           // INT 16h AH=01h, without polling the front end
uint16_t TakeKey();          // INT 16h AH=00h, blocks (polling the front end)
void FlushKeys();            // empties the type-ahead buffer
uint8_t ShiftFlags();        // 0040:0017
void SetShiftFlags(uint8_t flags);
// Time of day in BIOS ticks since midnight (0040:006C), kept in step with
// the clock whenever it is read.
uint32_t TickCount();
}  // namespace bios

// ---------------------------------------------------------------- clock
namespace clock {
// Time of day in hundredths of a second since midnight, as DOS gives it.
uint32_t ClockHundredths();
void TimeOfDay(int& hour, int& minute, int& second, int& hundredths);
void Date(int& year, int& month, int& day, int& weekday);
uint64_t Millis();        // a monotonic millisecond tick
void Delay(uint32_t ms);  // blocking delay
}  // namespace clock

// ---------------------------------------------------------------- speaker
namespace speaker {
void Sound(uint32_t hz);
void NoSound();
// What the speaker did, for tests: (millisecond, hz) pairs, 0 for off.
struct Event {
    uint64_t ms;
    uint32_t hz;
};
std::vector<Event>& Log();
}  // namespace speaker

// ---------------------------------------------------------------- mouse
namespace mouse {
// The driver's view of the pointer. The front end sets x, y in driver
// coordinates and the buttons (bit 0 left, bit 1 right, bit 2 middle).
struct State {
    bool installed = false;
    int x = 0, y = 0;
    uint16_t buttons = 0;
    int shown = -1;  // the driver's cursor counter: visible when 0
    int minX = 0, maxX = 639, minY = 0, maxY = 199;
    uint32_t reads = 0;  // how often a program asked (function 3)
};
State& state();
// Installs the INT 33h driver (functions 0 reset, 1 show, 2 hide, 3 read,
// 4 set position, 7 and 8 ranges). Without it vector 33h stays 0.
void InstallDriver();
}  // namespace mouse

// ---------------------------------------------------------------- printer
namespace printer {
// LPT1 on the host: a file (appended to) or a pipe, named by ZINE_LPT1.
// Write returns false when the host write failed; a fault can be injected.
bool Open();
bool Write(const std::string& bytes);
void Close();
std::string Path();
// Tests: fail the write after `okWrites` more successful writes, once or
// until cleared.
void InjectFault(int okWrites, bool sticky = false);
void ClearFault();
}  // namespace printer

// ---------------------------------------------------------------- files
namespace dos {
// DOS error numbers the programs see.
enum : uint16_t {
    ErrOk = 0,
    ErrFileNotFound = 2,
    ErrPathNotFound = 3,
    ErrTooManyFiles = 4,
    ErrAccessDenied = 5,
    ErrInvalidHandle = 6,
    ErrDiskFull = 101,  // "Disk write error" as the run-time reports it
};
// INT 21h as every machine has it: 2Ah date, 2Ch time, 30h version (6.22
// unless a machine image says otherwise). ResetMachine installs it; a
// machine image's own INT 21h handler passes what it does not record here.
void BasicInt21(Regs& r);
// The Ctrl-Break checking flag as INT 21h function 33h last set it.
bool BreakCheck();
// Whole-file helpers over host files; return a DOS error number.
uint16_t ReadFile(const std::string& path, std::string& out);
uint16_t WriteFile(const std::string& path, const std::string& data);
// As ReadFile; `opened` tells a file that could not be opened (false) from
// one that failed while it was read (true, the error is then a read error).
uint16_t ReadFile(const std::string& path, std::string& out, bool& opened);
// Moves a finished file into place (INT 21h 56h): an existing `to` is
// replaced in one step, so a reader sees the old file or the new, never a
// part. Returns a DOS error number.
uint16_t RenameFile(const std::string& from, const std::string& to);
// Deletes a file (INT 21h 41h); a DOS error number.
uint16_t DeleteFile(const std::string& path);
// Tests: after `after` more good calls, the next `count` calls of WriteFile
// or RenameFile fail with `error`. A failing WriteFile still writes the
// first half of its data, as a disk that fills up part-way would.
void InjectFileFault(uint16_t error, int count = 1, int after = 0);
void ClearFileFaults();
bool FileExists(const std::string& path);
// Runs a program as a child with its arguments, no shell in between, and
// waits for it. Returns false when it could not be started.
bool Exec(const std::string& program, const std::vector<std::string>& args, int* exitCode = nullptr);
// The folder of the running program (argv[0] resolved).
std::string ProgramDir();
void SetProgramPath(const std::string& argv0);
}  // namespace dos

// Thrown to end the run with an exit code from deep inside a program (a
// run-time error, the script running out). Caught by each program's main.
struct ExitRequest {
    int code;
};

}  // namespace pc
