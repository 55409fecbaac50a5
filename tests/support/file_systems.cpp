/*
 * Stages awkward files and disks for tests: a tmpfs that can be filled or made read-only, a pipe,
 * and a file that is mostly hole. A refused mount is only recorded in the object, while the other
 * helpers throw when they cannot do their work. The mount point lies inside a scratch folder, so
 * it is detached before that folder is deleted.
 */
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tests/support/support.h"

namespace tests {

namespace fs = std::filesystem;

SmallFileSystem::SmallFileSystem(size_t kilobytes) : folder("smallfs") {
    path = folder.path / "mnt";
    fs::create_directory(path);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // A lazy detach succeeds even while a file on the mount is still open.
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
}

// Needs a successful mount; otherwise the path is an ordinary folder and the loops fill the disk
// beneath it.
void SmallFileSystem::Fill() const {
    int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot fill " + path.string());
    char block[512] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // The last few bytes of a partly used block.
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

bool SmallFileSystem::MakeReadOnly() const {
    return mounted && ::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void MakeFifo(const fs::path& file) {
    if (::mkfifo(file.c_str(), 0644) != 0) throw std::runtime_error("cannot make " + file.string());
}

void MakeSparseFile(const fs::path& file, const std::string& head, uint64_t size) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Extending the file with ftruncate makes the hole without writing its zeros.
    bool ok = fd >= 0 && ::write(fd, head.data(), head.size()) == ssize_t(head.size()) &&
              ::ftruncate(fd, off_t(size)) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) throw std::runtime_error("cannot make " + file.string());
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tests
