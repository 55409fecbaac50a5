// A slow disk for race tests, loaded with LD_PRELOAD: every fsync,
// fdatasync and rename of the program sleeps about 2 ms before and after
// it, as on a disk that takes its time, so that the window between a
// writer's read and its replacement is wide enough for another writer to
// land in. ZINE_SLOW_DISK_US sets the sleep in microseconds.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

useconds_t Pause() {
    static const useconds_t us = [] {
        const char* v = getenv("ZINE_SLOW_DISK_US");
        return useconds_t(v && *v ? atol(v) : 2000);
    }();
    return us;
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Calls the real function between two pauses.
template <class F, class... Args>
int Slowly(F real, Args... args) {
    usleep(Pause());
    int r = real(args...);
    int saved = errno;
    usleep(Pause());
    errno = saved;
    return r;
}

}  // namespace

extern "C" {

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    return Slowly(real, fd);
}

int fdatasync(int fd) {
    static auto real = Next<int (*)(int)>("fdatasync");
    return Slowly(real, fd);
}

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    return Slowly(real, from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return Slowly(real, fromDir, from, toDir, to);
}

}  // extern "C"
