// Reading and replacing host files. A reader opens without blocking and
// refuses anything but a regular file, so a FIFO, /dev/zero or a folder in
// place of a data file is an unreadable file, never a hang; it reads in
// small pieces up to its limit. A replacement writes a temporary file of a
// unique name beside the target and renames it into place only when every
// step has succeeded.
#include "platform/pc/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/pc/test_hooks.h"

namespace pc::hostfile {

namespace {

// Faults staged by tests, and counted temporary names.
struct StagedFault {
    ReplaceStep step = ReplaceStep::Create;
    int error = 0;
    int count = 0;
    int okFirst = 0;  // replacements that pass before the fault
};
StagedFault staged;
bool countedNames = false;
unsigned nextCounted = 0;

int Staged(ReplaceStep step) {
    if (staged.count <= 0 || staged.step != step) return 0;
    if (staged.okFirst > 0) {
        staged.okFirst--;
        return 0;
    }
    staged.count--;
    return staged.error;
}

// A link chain longer than this is taken for a loop, as the kernel does.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Follows symbolic links at the end of path to the name that is to be
// replaced: a file, or the name a dangling link leads to.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (hops == kMaxLinks) return ELOOP;
        std::string to(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0) return errno;
        to.resize(size_t(n));
        if (to.empty()) return ENOENT;
        if (to[0] != '/' && target.find('/') != std::string::npos) to = FolderOf(target) + "/" + to;
        target = to;
    }
}

uint32_t RandomSuffix() {
    uint32_t v = 0;
#ifdef __EMSCRIPTEN__
    if (::getentropy(&v, sizeof v) == 0) return v;  // the browser's crypto.getRandomValues
#else
    if (::getrandom(&v, sizeof v, GRND_NONBLOCK) == ssize_t(sizeof v)) return v;
#endif
    // No randomness yet (early boot): the process and a counter still keep
    // two writers apart, and an exclusive create catches the rest.
    static uint32_t counter = 0;
    return uint32_t(::getpid()) * 2654435761u + ++counter;
}

std::string TemporaryFor(const std::string& target, uint32_t suffix) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(suffix));
    return target + "." + hex + ".new";
}

// Whether `name` is one of the temporaries TemporaryFor makes for a file
// named `base`: base, a dot, eight hexadecimal digits, ".new".
bool IsTemporaryOf(const std::string& name, const std::string& base) {
    constexpr size_t kTail = 1 + 8 + 4;
    if (name.size() != base.size() + kTail || name.compare(0, base.size(), base) != 0) return false;
    const char* rest = name.c_str() + base.size();
    if (rest[0] != '.' || std::strcmp(rest + 9, ".new") != 0) return false;
    for (int i = 1; i <= 8; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
}

// A temporary this old was left by a writer that was killed: a live one
// finishes in well under a second.
constexpr time_t kStaleSeconds = 60;

// Removes what killed writers left beside `target`: regular files of the
// user's own with the temporaries' names, untouched for a minute. Links and
// anything else are left alone (unlinkat never follows a link, and the
// check is on the name itself).
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    DIR* dir = ::fdopendir(dfd);
    if (!dir) {
        ::close(dfd);
        return;
    }
    std::vector<std::string> stale;
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryOf(e->d_name, base)) continue;
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - st.st_mtime > kStaleSeconds)
            stale.push_back(e->d_name);
    }
    for (const std::string& name : stale) ::unlinkat(dfd, name.c_str(), 0);
    ::closedir(dir);
}

// Whether the user could write the file in place: the write permission of
// the user's class. Root may write anything, so for root a file without
// any write permission counts as read-only, as it would on a PC.
bool WritableInPlace(const struct stat& st) {
    const uid_t me = ::geteuid();
    if (me == 0) return (st.st_mode & 0222) != 0;
    if (st.st_uid == me) return (st.st_mode & S_IWUSR) != 0;
    bool inGroup = st.st_gid == ::getegid();
    if (!inGroup) {
        int n = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(size_t(n > 0 ? n : 0));
        n = n > 0 ? ::getgroups(n, groups.data()) : 0;
        for (int i = 0; i < n && !inGroup; ++i) inGroup = groups[size_t(i)] == st.st_gid;
    }
    return (st.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

// Makes the temporary file exclusively; a name that is taken (by another
// writer, or by anything planted there, a link included) is passed over.
int CreateTemporary(const std::string& target, mode_t mode, std::string& tmp, int& fd) {
    if (int e = Staged(ReplaceStep::Create)) return e;
    RemoveStaleTemporaries(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TemporaryFor(target, countedNames ? nextCounted++ : RandomSuffix());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    if (int e = Staged(ReplaceStep::Write)) {
        // As a disk that fills up part of the way.
        ssize_t n = ::write(fd, data.data(), data.size() / 2);
        (void)n;
        return e;
    }
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += size_t(n);
    }
    return 0;
}

// Writes the temporary file through and closes it; fd is -1 afterwards.
// `old` is the file it replaces (null: none).
int FinishTemporary(int& fd, const std::string& data, const struct stat* old) {
    int e = WriteAll(fd, data);
    // Owner, group and mode are set on the open file, which was never open
    // to others meanwhile: the owner first, as a change of owner clears
    // the set-id bits. Only root can hand a file to another user (the
    // caller made sure it has to only then); a group the user is not in,
    // or a file system without owners or modes, refuses the rest, and the
    // content matters more.
    if (!e && old && old->st_uid != ::geteuid() && ::fchown(fd, old->st_uid, old->st_gid) != 0)
        e = errno;
    if (!e && old && old->st_uid == ::geteuid() && old->st_gid != ::getegid())
        (void)::fchown(fd, uid_t(-1), old->st_gid);
    if (!e && old) (void)::fchmod(fd, old->st_mode & 07777);
    if (!e && ::fsync(fd) != 0) e = errno;
    int closed = ::close(fd);
    int closeError = errno;
    fd = -1;
    if (!e && closed != 0) e = closeError;
    return e;
}

int SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;  // the rename is done; nothing more can be made sure of
    int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; that is no failure.
    return e == EINVAL || e == EROFS ? 0 : e;
}

}  // namespace

std::string ErrorText(int error) {
    return error == EINVAL ? "not a regular file" : std::strerror(error);
}

int OpenForReading(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    int e = 0;
    if (::fstat(fd, &st) != 0)
        e = errno;
    else if (S_ISDIR(st.st_mode))
        e = EISDIR;
    else if (!S_ISREG(st.st_mode))
        e = EINVAL;
    else if (int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        e = errno;
    if (e) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

ReadResult ReadFile(const std::string& path, std::string& out, const ReadLimit& limit) {
    ReadResult r;
    out.clear();
    int fd = OpenForReading(path);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    r.opened = true;
    // Line ends seen, and whether the last of them was a CR that may yet
    // be followed by its LF.
    size_t lines = 0;
    bool afterCr = false;
    char buf[4096];
    for (;;) {
        bool full = out.size() >= limit.bytes || (lines >= limit.lines && !afterCr);
        if (full) {
            // Cut only when something is left: one more byte tells.
            char probe;
            ssize_t n;
            while ((n = ::read(fd, &probe, 1)) < 0 && errno == EINTR) {
            }
            r.cut = n > 0;
            break;
        }
        size_t want = std::min(sizeof buf, limit.bytes - out.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = errno;
            break;
        }
        if (n == 0) break;
        size_t take = size_t(n);
        for (size_t i = 0; i < take && limit.lines != size_t(-1); ++i) {
            char c = buf[i];
            if (lines >= limit.lines) {
                // The last line ended in a CR: its LF belongs to it.
                take = c == '\n' ? i + 1 : i;
                afterCr = false;
                break;
            }
            if (c == '\r' || (c == '\n' && !afterCr)) lines++;
            afterCr = c == '\r';
            if (lines >= limit.lines && !afterCr) {
                take = i + 1;
                break;
            }
        }
        out.append(buf, take);
        if (take < size_t(n)) {
            r.cut = true;
            break;
        }
    }
    ::close(fd);
    if (r.error) out.clear();
    return r;
}

int ReplaceFile(const std::string& path, const std::string& data, unsigned newMode) {
    std::string target;
    if (int e = FollowLinks(path, target)) return e;
    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists && S_ISDIR(old.st_mode)) return EISDIR;
    if (exists && !S_ISREG(old.st_mode)) return EINVAL;
    // A read-only file, and another user's file (which would become the
    // writer's), are not replaced; root keeps the owner instead.
    if (exists && !WritableInPlace(old)) return EACCES;
    if (exists && old.st_uid != ::geteuid() && ::geteuid() != 0) return EACCES;

    // A new file gets the mode the umask leaves of newMode; the temporary
    // of an existing one starts private and takes the old mode once written.
    std::string tmp;
    int fd = -1;
    if (int e = CreateTemporary(target, exists ? 0600 : mode_t(newMode & 0777), tmp, fd)) return e;
    int e = FinishTemporary(fd, data, exists ? &old : nullptr);
    if (!e) e = Staged(ReplaceStep::Rename);
    if (!e && ::rename(tmp.c_str(), target.c_str()) != 0) e = errno;
    if (e) {
        ::unlink(tmp.c_str());
        return e;
    }
    return SyncFolder(FolderOf(target));
}

void InjectReplaceFault(ReplaceStep step, int error, int count) {
    staged = {step, error, count, 0};
}

void InjectReplaceFaultAfter(int okReplacements, ReplaceStep step, int error) {
    staged = {step, error, 1, okReplacements};
}

int TakeReplaceFault(ReplaceStep step) {
    return Staged(step);
}

void ClearReplaceFaults() {
    staged = StagedFault{};
    countedNames = false;
    nextCounted = 0;
}

void CountTemporaryNames() {
    countedNames = true;
    nextCounted = 0;
}

std::string TemporaryName(const std::string& target, unsigned n) {
    return TemporaryFor(target, n);
}

UpdateLock::UpdateLock(const std::string& path) {
#ifndef __EMSCRIPTEN__
    std::string target;
    if (FollowLinks(path, target) != 0) target = path;
    fd_ = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    for (int waited = 0;; waited += 2) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || waited >= kLockWaitMs) {
            error = errno == EWOULDBLOCK ? EWOULDBLOCK : 0;  // a folder that cannot be locked
            ::close(fd_);
            fd_ = -1;
            return;
        }
        ::usleep(2000);
    }
#else
    (void)path;  // one program at a time
#endif
}

UpdateLock::~UpdateLock() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

}  // namespace pc::hostfile
