// What the tests reach into the devices with: faults staged in the printer,
// the file replacement and the file handles, and the speaker's record.
// Programs never call these, apart from clearing handle faults when a
// program's state starts afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/dosfile.h"

namespace pc {

namespace printer {
// Fails the write after `okWrites` more successful writes, once or until
// cleared.
void InjectFault(int okWrites, bool sticky = false);
void ClearFault();
}  // namespace printer

namespace hostfile {
// The steps of a file replacement (host_file.h).
enum class ReplaceStep { Create, Write, Sync, Close, Rename, FolderSync };
// The next `count` replacements fail at `step` with the errno `error`. A
// failing write has written the first half of the data, as a disk that
// fills up part of the way would.
// The Sync, Close and FolderSync faults are the answers of the real fsync()
// and close() calls: the test binaries link with both wrapped
// (platform/pc/tests/replace_calls.cpp), and the wrappers take them from here.
void InjectReplaceFault(ReplaceStep step, int error, int count = 1);
// As above, once, after `okReplacements` replacements that pass that step.
void InjectReplaceFaultAfter(int okReplacements, ReplaceStep step, int error);
// The error staged for `step`, used up once; 0 when none is.
int TakeReplaceFault(ReplaceStep step);
// Clears the staged faults and goes back to random temporary names.
void ClearReplaceFaults();
// The temporary names count up from 0 instead of being random, so a test
// can plant something under the name the next replacement tries:
// TemporaryName(target, n) is the nth.
void CountTemporaryNames();
std::string TemporaryName(const std::string& target, unsigned n);
}  // namespace hostfile

namespace dos {
// Makes the handle call of this kind fail with `error` after `okCalls` more
// calls that succeed (once, or every time when sticky).
void InjectHandleFault(FileOp op, uint16_t error, int okCalls = 0, bool sticky = false);
void ClearHandleFaults();
// Lays these two folders under the program's folder, as an installed
// program has them (see program_folder.h), until cleared.
void StageProgramLayers(const std::string& user, const std::string& data);
void ClearProgramLayers();
}  // namespace dos

namespace speaker {
// What the speaker did: (millisecond, hz) pairs, 0 for off.
struct Event {
    uint64_t ms;
    uint32_t hz;
};
std::vector<Event>& Log();
}  // namespace speaker

}  // namespace pc
