// The help text of a fuzz input as a file the reader can open: one file in
// memory, made once and rewritten for every input (writing a file on disk
// for every input cost more than reading it).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string FuzzTextFile(const std::string& bytes) {
    static const int fd = memfd_create("zine-fuzz-text", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        std::abort();
    return path;
}
