// The run-time pieces the help front-end leans on: run-time errors that end
// the program, the chain of exit handlers that runs at every end, and the
// program's small heap.
#pragma once

#include <cstdint>

namespace helpfront {

// A fatal error of the run-time (an I/O error, a heap overflow). Thrown
// where it happens; HelpMain catches it and ends the program with it.
struct RunError {
    uint16_t Number;
};
[[noreturn]] void RaiseRunError(uint16_t number);

// The exit handler chain: at every end of the program the run-time calls
// ExitProc (after clearing it) as long as one is installed; a handler puts
// back the one it displaced. ExitCode is the code the program ends with.
using ExitHandler = void (*)();
extern ExitHandler ExitProc;
extern int ExitCode;
// Runs the chain for an end with the given code and returns the final code.
int EndProgram(int code);

// The heap: at most 65536 bytes, so the product can run as our child.
constexpr uint32_t kHeapLimit = 65536;
struct HeapState {
    uint32_t Limit = kHeapLimit;
    uint32_t Used = 0;
};
extern HeapState Heap;
uint32_t MaxAvail();
// Takes n bytes of the heap; a heap overflow (203) when they are not free.
void HeapTake(uint32_t n);
void HeapGive(uint32_t n);

}  // namespace helpfront
