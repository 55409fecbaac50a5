/*
 * Answers the basic INT 21h calls and carries out whole-file operations on the host. Date and time
 * come from the clock layer, while the Ctrl-Break flag is state kept here for the whole process.
 * Reads, writes and deletes pass their path through HostPath, and host errors return as DOS
 * numbers by way of ErrnoToDos.
 */
#include "platform/pc/dos.h"

#include <cerrno>
#include <filesystem>

#include "platform/pc/clock.h"
#include "platform/pc/program_folder.h"

namespace pc::dos {

namespace {
std::string programPath;
// DOS's Ctrl-Break checking flag (INT 21h function 33h); on at power-on.
bool breakCheck = true;

// Call it only with a real error: 0 would fall to the default and come back as access denied, so
// callers test for success first.
uint16_t ErrnoToDos(int e) {
    switch (e) {
        case ENOENT:
            return ErrFileNotFound;
        case ENOTDIR:
            return ErrPathNotFound;
        case EMFILE:
        case ENFILE:
            return ErrTooManyFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ErrAccessDenied;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return ErrDiskFull;
        default:
            return ErrAccessDenied;
    }
}
}  // namespace

void BasicInt21(Regs& r) {
    switch (r.ah()) {
        case 0x2A: {  // get date
            int y, m, d, wd;
            clock::Date(y, m, d, wd);
            r.cx = uint16_t(y);
            r.set_dh(uint8_t(m));
            r.set_dl(uint8_t(d));
            r.set_al(uint8_t(wd));
            break;
        }
        case 0x2C: {  // get time
            int h, m, s, hs;
            clock::TimeOfDay(h, m, s, hs);
            r.set_ch(uint8_t(h));
            r.set_cl(uint8_t(m));
            r.set_dh(uint8_t(s));
            r.set_dl(uint8_t(hs));
            break;
        }
        case 0x30:  // get version: AL major, AH minor
            // AL = 6 and AH = 16h, which is 22 decimal: version 6.22.
            r.ax = 0x1606;
            r.bx = 0;
            r.cx = 0;
            break;
        case 0x33:  // Ctrl-Break checking: AL 0 get into DL, AL 1 set from DL
            if (r.al() == 0) r.set_dl(breakCheck ? 1 : 0);
            if (r.al() == 1) breakCheck = r.dl() != 0;
            break;
        default:
            break;
    }
}

bool BreakCheck() {
    return breakCheck;
}

void InstallBasicServices() {
    // The flag outlives a machine reset, so it is set again here or the next program would inherit
    // the last one's choice.
    breakCheck = true;
    InstallVector(0x21, BasicInt21);
}

uint16_t ReadFile(const std::string& path, std::string& out) {
    bool opened = false;
    return ReadFile(path, out, opened);
}

uint16_t ReadFile(const std::string& path, std::string& out, bool& opened,
                  const hostfile::ReadLimit& limit) {
    // Reads into a local string so that `out` is untouched on an error; `opened` is set either
    // way.
    std::string data;
    hostfile::ReadResult r = hostfile::ReadFile(HostPath(path, Access::Read), data, limit);
    opened = r.opened;
    if (r.error) return ErrnoToDos(r.error);
    out = std::move(data);
    return ErrOk;
}

uint16_t WriteFile(const std::string& path, const std::string& data) {
    int e = hostfile::ReplaceFile(HostPath(path, Access::Write), data);
    return e ? ErrnoToDos(e) : uint16_t(ErrOk);
}

uint16_t DeleteFile(const std::string& path) {
    std::error_code ec;
    // remove also returns false without an error when nothing was there, which becomes file not
    // found.
    if (!std::filesystem::remove(HostPath(path, Access::Write), ec))
        return ec ? ErrnoToDos(ec.value()) : uint16_t(ErrFileNotFound);
    return ErrOk;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void SetProgramPath(const std::string& argv0) {
    programPath = argv0;
}

std::string ProgramDir() {
    std::error_code ec;
    // The kernel's link names the running binary however it was started. The stored argv[0] is
    // only a fallback, resolved against the current folder at this moment, and the current folder
    // itself comes last.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
    if (!programPath.empty()) {
        auto p = std::filesystem::absolute(programPath, ec).parent_path();
        if (!ec) return p.string();
    }
    return std::filesystem::current_path(ec).string();
}

}  // namespace pc::dos
