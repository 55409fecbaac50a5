#include "platform/pc/dosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/pc/dos.h"
#include "platform/pc/printer.h"
#include "platform/pc/program_folder.h"
#include "platform/pc/settings.h"
#include "platform/pc/test_hooks.h"

namespace pc::dos {

namespace {

struct OpenFile {
    int fd = -1;        // the host file; -1 for the printer device
    uint16_t info = 0;  // device information word
};

// DOS gives a program 20 handles, 0 to 4 taken by the standard devices.
constexpr uint16_t kFirstHandle = 5;
constexpr uint16_t kLastHandle = 19;
std::map<uint16_t, OpenFile> files;

struct Fault {
    bool armed = false;
    uint16_t error = 0;
    int okCalls = 0;
    bool sticky = false;
};
Fault faults[7];

// ZINE_DOS_FAULT=OP:ERROR[:GOOD] arms one fault for a whole run, so the
// error paths can be seen outside the tests (OP: open, read, write, seek,
// position, size, close; GOOD: calls that succeed first).
void ArmFromEnvironment() {
    static bool done = false;
    if (done) return;
    done = true;
    settings::DosFault f = settings::StagedDosFault();
    if (f.armed) faults[int(f.op)] = {true, f.error, f.goodCalls, false};
}

bool Faulted(FileOp op, uint16_t& error) {
    ArmFromEnvironment();
    Fault& f = faults[int(op)];
    if (!f.armed) return false;
    if (f.okCalls > 0) {
        f.okCalls--;
        return false;
    }
    error = f.error;
    if (!f.sticky) f.armed = false;
    return true;
}

uint16_t FromErrno(int e) {
    switch (e) {
        case ENOENT:
            return ErrFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return ErrPathNotFound;
        case EMFILE:
        case ENFILE:
            return ErrTooManyFiles;
        case EIO:
            return ErrDataError;
        case ENOSPC:
        case EFBIG:
            return ErrDiskFull;
        default:
            return ErrAccessDenied;
    }
}

OpenFile* Find(uint16_t handle) {
    auto it = files.find(handle);
    return it == files.end() ? nullptr : &it->second;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

}  // namespace

uint16_t OpenHandle(const std::string& name, uint8_t mode, uint16_t& handle) {
    uint16_t error = 0;
    if (Faulted(FileOp::Open, error)) return error;
    uint16_t h = kFirstHandle;
    while (h <= kLastHandle && files.count(h)) ++h;
    if (h > kLastHandle) return ErrTooManyFiles;
    OpenFile f;
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(uint8_t(c)));
    if (upper == "LPT1" || upper == "PRN") {
        // The host printer is opened at the first byte printed (printer.h).
        if (mode == OpenRead) return ErrAccessDenied;
        f.info = DevIsDevice;
    } else {
        if (name.empty()) return ErrFileNotFound;
        int flags = (mode == OpenRead    ? O_RDONLY
                     : mode == OpenWrite ? O_WRONLY
                                         : O_RDWR) |
                    O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        const std::string host = HostPath(name, mode == OpenRead ? Access::Read : Access::Write);
        f.fd = ::open(host.c_str(), flags);
        if (f.fd < 0 && errno == ENOENT && Lower(host) != host)
            f.fd = ::open(Lower(host).c_str(), flags);
        if (f.fd < 0) return FromErrno(errno);
        // The open does not wait on a FIFO or a device, and only a regular
        // file is taken: anything else is a file that cannot be opened.
        struct stat st {};
        if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(f.fd);
            return ErrAccessDenied;
        }
        ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);
    }
    files[h] = f;
    handle = h;
    return ErrOk;
}

uint16_t CloseHandle(uint16_t handle) {
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    uint16_t error = 0;
    bool faulted = Faulted(FileOp::Close, error);
    if (f->fd >= 0) ::close(f->fd);
    files.erase(handle);
    return faulted ? error : uint16_t(ErrOk);
}

uint16_t ReadHandle(uint16_t handle, void* buf, uint16_t count, uint16_t& got) {
    got = 0;
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    uint16_t error = 0;
    if (Faulted(FileOp::Read, error)) return error;
    if (f->fd < 0) return ErrAccessDenied;
    auto* p = static_cast<uint8_t*>(buf);
    while (got < count) {
        ssize_t n = ::read(f->fd, p + got, size_t(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FromErrno(errno);
        if (n == 0) break;
        got = uint16_t(got + n);
    }
    return ErrOk;
}

uint16_t WriteHandle(uint16_t handle, const void* buf, uint16_t count, uint16_t& put) {
    put = 0;
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    uint16_t error = 0;
    if (Faulted(FileOp::Write, error)) return error;
    if (f->fd < 0) {
        if (!printer::Write(std::string(static_cast<const char*>(buf), count)))
            return ErrPrinterOutOfPaper;
        put = count;
        return ErrOk;
    }
    auto* p = static_cast<const uint8_t*>(buf);
    while (put < count) {
        ssize_t n = ::write(f->fd, p + put, size_t(count - put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FromErrno(n < 0 ? errno : ENOSPC);
        put = uint16_t(put + n);
    }
    return ErrOk;
}

uint16_t SeekHandle(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position) {
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    uint16_t error = 0;
    if (Faulted(FileOp::Seek, error)) return error;
    if (f->fd < 0) {
        position = 0;
        return ErrOk;
    }
    off_t r = ::lseek(f->fd, offset, whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END);
    if (r < 0) return errno == EINVAL ? uint16_t(25) /* seek error */ : FromErrno(errno);
    position = uint32_t(r);
    return ErrOk;
}

uint16_t HandlePosition(uint16_t handle, uint32_t& position) {
    uint16_t error = 0;
    if (Find(handle) && Faulted(FileOp::Position, error)) return error;
    return SeekHandle(handle, 0, 1, position);
}

uint16_t HandleSize(uint16_t handle, uint32_t& size) {
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    uint16_t error = 0;
    if (Faulted(FileOp::Size, error)) return error;
    size = 0;
    if (f->fd < 0) return ErrOk;
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return FromErrno(errno);
    // DOS positions are signed 32-bit numbers: of a larger host file a
    // program sees the first 2 GiB.
    size = uint32_t(std::min<off_t>(st.st_size, 0x7FFFFFFF));
    return ErrOk;
}

uint16_t GetDeviceInfo(uint16_t handle, uint16_t& info) {
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    info = f->info;
    return ErrOk;
}

uint16_t SetDeviceInfo(uint16_t handle, uint16_t info) {
    OpenFile* f = Find(handle);
    if (!f) return ErrInvalidHandle;
    if (!(f->info & DevIsDevice)) return 1;  // invalid function for a file
    // The host printer passes every byte as it is; the raw bit is kept so a
    // program reads back what it set.
    f->info = uint16_t((f->info & 0xFF00) | (info & 0x00FF) | DevIsDevice);
    return ErrOk;
}

void CloseAllHandles() {
    for (auto& [h, f] : files)
        if (f.fd >= 0) ::close(f.fd);
    files.clear();
}

std::string CurrentDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string HostProgram(const std::string& path) {
    if (FileExists(path)) return path;
    if (path.size() > 4 && Lower(path.substr(path.size() - 4)) == ".exe") {
        std::string bare = path.substr(0, path.size() - 4);
        if (FileExists(bare)) return bare;
    }
    // Installed, the product is the one installed beside this program.
    if (std::string installed = InstalledProgram(path); !installed.empty()) return installed;
    return path;
}

void InjectHandleFault(FileOp op, uint16_t error, int okCalls, bool sticky) {
    faults[int(op)] = {true, error, okCalls, sticky};
}

void ClearHandleFaults() {
    for (Fault& f : faults) f = Fault{};
}

}  // namespace pc::dos
