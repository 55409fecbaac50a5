// Host files as every program reads and writes them. Reading never waits and
// takes no more than the reader uses; writing replaces a file whole or not
// at all. Both answer host error numbers (errno values); the DOS and Windows
// layers turn them into their own.
#pragma once

#include <cstddef>
#include <string>

namespace pc::hostfile {

// Opens a file for reading without waiting on it: the open does not block
// (a FIFO with no writer, a device that waits for a carrier), and anything
// but a regular file is refused, a folder with EISDIR, a FIFO, device or
// socket with EINVAL. Returns the descriptor (blocking again, close on exec)
// or -1 with errno set.
int OpenForReading(const std::string& path);

// What an error of these functions says: strerror's text, "not a regular
// file" for EINVAL.
std::string ErrorText(int error);

// How much a whole-file read takes at most: `bytes` bytes, and no more
// lines than `lines` (a line ends at CR LF, a lone CR or a lone LF). The
// rest of the file is left unread.
struct ReadLimit {
    size_t bytes;
    size_t lines = size_t(-1);
};

struct ReadResult {
    int error = 0;        // 0 or the errno of the open or a read
    bool opened = false;  // false: the file could not be opened (or is no regular file)
    bool cut = false;     // the limit was reached with more of the file left
};
// Reads the start of the file at `path` into `out` (emptied first).
ReadResult ReadFile(const std::string& path, std::string& out, const ReadLimit& limit);

// Replaces the file at `path` with `data`. The bytes go to a new file of a
// name of its own in the same folder (made exclusively, never through a
// link), every write, the sync and the close are checked, and only then is
// it renamed over the old one; the folder is synced after. The old file's
// mode stays; when `path` is a symbolic link, the file it leads to is
// replaced and the link stays. On any failure the new file is removed and
// the old one is as it was. Two writers never meet: the last complete
// replacement wins. Returns 0 or an errno value; a target that is a folder
// gives EISDIR, one that is some other kind of file EINVAL.
//
// Only a file the user could write in place is replaced, as a read-only
// file stays on a PC: one without the write permission of the user's class
// (for root: without any write permission) gives EACCES, and so does
// another user's file, which a replacement would make the writer's (root
// hands the new file to the old owner instead). A new file gets `newMode`
// less the umask. Temporaries of this naming that an earlier writer left
// (killed mid-write) are removed when they are over a minute old: only
// regular files of the user's own, never through a link.
int ReplaceFile(const std::string& path, const std::string& data, unsigned newMode = 0666);

// Held for a whole read-modify-write cycle of a file: every updater takes
// it before reading, so one that reads after another has replaced the file
// builds on its result. It is an advisory lock (flock) on the folder the
// file lies in (behind its links); plain replacements need not take it. It
// waits for another holder up to kLockWaitMs; `error` is then EWOULDBLOCK
// and the caller writes nothing. A folder that cannot be opened is not
// locked (error 0): the replacement then says what is wrong.
class UpdateLock {
  public:
    static constexpr int kLockWaitMs = 10000;
    explicit UpdateLock(const std::string& path);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    int error = 0;

  private:
    int fd_ = -1;
};

}  // namespace pc::hostfile
