// LPT1 on the host. Output goes to the file or pipe that ZINE_LPT1 names
// (default "lpt1.prn" in the current folder; installed, in the user's
// program folder), opened for appending at the first byte printed. Every
// write reaches the host at once, so a failure shows at the write that
// caused it and the program's retry dialogs see it. A write never blocks:
// the printer takes what it can, and one that takes nothing for two seconds
// (or while Esc waits in the keyboard buffer) is not ready.
#include "platform/pc/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/clock.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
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

// A printer that takes nothing for this long is not ready; it is asked
// again in steps of kWaitStepMs, on the program's clock (virtual time in a
// headless run, so a stalled printer gives the same answer every run).
constexpr uint32_t kNotReadyMs = 2000;
constexpr uint32_t kWaitStepMs = 10;

// Esc waits in the keyboard buffer (left there for the program's own
// not-ready question to take).
bool EscWaiting() {
    front().Poll();
    return (bios::PeekKey() >> 8) == 0x01;
}

// Waits until the printer takes bytes again: false when it has taken
// nothing for kNotReadyMs in all (`waited` counts up) or Esc was pressed.
bool WaitForPrinter(uint32_t& waited) {
    pollfd p{fd, POLLOUT, 0};
    for (;;) {
        if (EscWaiting() || waited >= kNotReadyMs) return false;
        clock::Delay(kWaitStepMs);
        waited += kWaitStepMs;
        int ready = ::poll(&p, 1, 0);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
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
    // Nothing to print opens nothing, as a device takes a write of no bytes
    // on DOS: no empty printer file is left behind.
    if (bytes.empty()) return true;
    if (fd < 0) {
        if (!Open()) return false;
        // Writes never wait on the printer: WaitForPrinter does, on the
        // program's clock.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    size_t done = 0;
    uint32_t waited = 0;  // since the printer last took a byte
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitForPrinter(waited)) return false;
            continue;
        }
        if (n <= 0) {
            // The reader of a pipe went away: the next write opens afresh.
            if (n < 0 && errno == EPIPE) Close();
            return false;
        }
        done += size_t(n);
        waited = 0;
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
