// LPT1 on the host. Output goes to the file or pipe that ZINE_LPT1 names
// (default "lpt1.prn" in the current folder; installed, in the user's
// program folder), opened for appending at the first byte printed. Every
// write reaches the host at once, so a failure shows at the write that
// caused it and the program's retry dialogs see it.
#include "platform/pc/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/program_folder.h"
#include "platform/pc/settings.h"
#include "platform/pc/test_hooks.h"

namespace pc::printer {

namespace {
int fd = -1;
int okBeforeFault = -1;  // -1: no fault armed
bool faultSticky = false;

bool Open() {
    if (fd >= 0) return true;
    // A closed pipe must show as a failed write, not end the process.
    signal(SIGPIPE, SIG_IGN);
    // Opened without waiting (a FIFO with no reader fails with ENXIO at
    // once); the writes then wait for the reader as for a busy printer.
    // What ZINE_LPT1 names is the user's choice, any kind of file. The
    // default file lies in a folder others may write to: it is never opened
    // through a link, and only as a regular file of the user's own (or made
    // afresh); anything else there is a printer that is not ready.
    const bool named = !settings::PrinterPath().empty();
    fd = ::open(Path().c_str(),
                O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                    (named ? 0 : O_NOFOLLOW),
                0644);
    if (fd < 0) return false;
    struct stat st {};
    if (!named && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        ::close(fd);
        fd = -1;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}
}  // namespace

std::string Path() {
    std::string named = settings::PrinterPath();
    return named.empty() ? dos::DefaultPrinterFile() : named;
}

bool Write(const std::string& bytes) {
    if (okBeforeFault == 0) {
        if (!faultSticky) okBeforeFault = -1;
        return false;
    }
    if (okBeforeFault > 0) okBeforeFault--;
    if (fd < 0 && !Open()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reader of a pipe went away: the next write opens afresh.
            if (n < 0 && errno == EPIPE) Close();
            return false;
        }
        done += size_t(n);
    }
    return true;
}

void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void InjectFault(int okWrites, bool sticky) {
    okBeforeFault = okWrites;
    faultSticky = sticky;
}

void ClearFault() {
    okBeforeFault = -1;
    faultSticky = false;
}

}  // namespace pc::printer
