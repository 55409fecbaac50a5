/*
 * Runs the exit chain and keeps the heap as a mere tally: EndProgram returns ExitCode only after
 * the handlers ran, so they can change it, and HeapGive stops at zero.
 */
#include "helpfront/runtime.h"

namespace helpfront {

ExitHandler ExitProc = nullptr;
int ExitCode = 0;
HeapState Heap = {};

void RaiseRunError(uint16_t number) {
    throw RunError{number};
}

int EndProgram(int code) {
    ExitCode = code;
    while (ExitProc) {
        ExitHandler h = ExitProc;
        ExitProc = nullptr;
        h();
    }
    return ExitCode;
}

uint32_t MaxAvail() {
    return Heap.Used >= Heap.Limit ? 0 : Heap.Limit - Heap.Used;
}

void HeapTake(uint32_t n) {
    if (n > MaxAvail()) RaiseRunError(203);
    Heap.Used += n;
}

void HeapGive(uint32_t n) {
    Heap.Used = n > Heap.Used ? 0 : Heap.Used - n;
}

}  // namespace helpfront
