// DOS as every machine has it: the error numbers programs see, the basic
// INT 21h services, whole-file helpers over host files and the folder of
// the running program. File handles are in dosfile.h, program execution in
// exec.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/host_file.h"
#include "platform/pc/machine.h"

namespace pc::dos {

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
// Points INT 21h at BasicInt21 with Ctrl-Break checking on; ResetMachine
// calls it.
void InstallBasicServices();
// The Ctrl-Break checking flag as INT 21h function 33h last set it.
bool BreakCheck();
// Whole-file helpers over host files; return a DOS error number. A read
// never waits (a FIFO, a device or a folder is a file that cannot be
// opened) and takes at most `limit`, by default the first kReadCap bytes;
// what lies beyond it reads as the end of the file. `opened` tells a file
// that could not be opened (false) from one that failed while it was read
// (true, the error is then a read error). A write replaces the file whole
// or leaves it as it was (hostfile::ReplaceFile).
constexpr size_t kReadCap = 1 << 20;
uint16_t ReadFile(const std::string& path, std::string& out);
uint16_t ReadFile(const std::string& path, std::string& out, bool& opened,
                  const hostfile::ReadLimit& limit = {kReadCap});
uint16_t WriteFile(const std::string& path, const std::string& data);
// Deletes a file (INT 21h 41h); a DOS error number.
uint16_t DeleteFile(const std::string& path);
bool FileExists(const std::string& path);
// The folder of the running program (argv[0] resolved).
std::string ProgramDir();
void SetProgramPath(const std::string& argv0);

}  // namespace pc::dos
