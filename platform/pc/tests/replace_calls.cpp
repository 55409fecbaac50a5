// fsync() and close() as the test binaries see them: zine_test links every
// test with both wrapped (-Wl,--wrap=fsync,--wrap=close). A fault staged for
// a file replacement (pc::hostfile::InjectReplaceFault) becomes the answer of
// the real call: Sync and Close on the temporary file (NAME.XXXXXXXX.new),
// FolderSync on a folder. So a replacement that skips the call, or ignores
// its result, fails the tests that stage the fault. Anything else passes
// straight through.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/pc/test_hooks.h"

extern "C" int __real_fsync(int fd);
extern "C" int __real_close(int fd);

namespace {

using pc::hostfile::ReplaceStep;

bool IsReplacementTemporary(int fd) {
    char link[32], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, path, sizeof path);
    return n > 0 && std::string_view(path, size_t(n)).ends_with(".new");
}

bool IsFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

int Staged(ReplaceStep step) {
    return pc::hostfile::TakeReplaceFault(step);
}

}  // namespace

extern "C" int __wrap_fsync(int fd) {
    int e = IsReplacementTemporary(fd) ? Staged(ReplaceStep::Sync)
            : IsFolder(fd)             ? Staged(ReplaceStep::FolderSync)
                                       : 0;
    if (e) {
        errno = e;
        return -1;
    }
    return __real_fsync(fd);
}

// A failing close still releases the descriptor, as the kernel's does.
extern "C" int __wrap_close(int fd) {
    int e = IsReplacementTemporary(fd) ? Staged(ReplaceStep::Close) : 0;
    int closed = __real_close(fd);
    if (e) {
        errno = e;
        return -1;
    }
    return closed;
}
