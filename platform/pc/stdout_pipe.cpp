#include "platform/pc/stdout_pipe.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pc::hostout {

namespace {

bool StdoutIsPipe() {
    struct stat st {};
    return ::fstat(1, &st) == 0 && S_ISFIFO(st.st_mode);
}

// Waits until the reader of the pipe on standard output has taken all that
// was written; false when it went away first.
bool PipeTaken() {
    for (;;) {
        pollfd p{1, 0, 0};  // a write end with no reader shows POLLERR
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP))) return false;
        int unread = 0;
        if (::ioctl(1, FIONREAD, &unread) != 0 || unread == 0) return true;
        const timespec step{0, 200 * 1000};  // a reader at work takes a line at once
        ::nanosleep(&step, nullptr);
    }
}

Written WritePipe(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        while (at < end) {
            ssize_t n = ::write(1, text.data() + at, end - at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EPIPE) return Written::ReaderGone;
            if (n <= 0) return Written::Failed;
            at += size_t(n);
        }
        if (!PipeTaken()) return Written::ReaderGone;
    }
    return Written::Ok;
}

}  // namespace

Written WriteStdout(const std::string& text) {
    static const bool pipe = [] {
        ::signal(SIGPIPE, SIG_IGN);
        return StdoutIsPipe();
    }();
    if (pipe) return std::fflush(stdout) == 0 ? WritePipe(text) : Written::Failed;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                   std::fflush(stdout) == 0
               ? Written::Ok
               : Written::Failed;
}

}  // namespace pc::hostout
