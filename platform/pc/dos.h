// DOS as every machine has it: the error numbers programs see, the basic
// INT 21h services, whole-file helpers over host files and the folder of
// the running program. File handles are in dosfile.h, program execution in
// exec.h.
#pragma once

#include <cstdint>
#include <string>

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
bool FileExists(const std::string& path);
// The folder of the running program (argv[0] resolved).
std::string ProgramDir();
void SetProgramPath(const std::string& argv0);

}  // namespace pc::dos
