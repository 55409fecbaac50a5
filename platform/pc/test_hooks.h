// What the tests reach into the devices with: faults staged in the printer,
// the whole-file helpers and the file handles, and the speaker's record.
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

namespace dos {
// After `after` more good calls, the next `count` calls of WriteFile or
// RenameFile fail with `error`. A failing WriteFile still writes the first
// half of its data, as a disk that fills up part-way would.
void InjectFileFault(uint16_t error, int count = 1, int after = 0);
void ClearFileFaults();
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
