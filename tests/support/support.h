// Helpers every test binary links (zine_test_support): reading a whole file,
// a scratch folder of one's own, files and file systems that make readers
// and writers fail, and running a program through the shell with its output
// captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tests {

// The bytes of the file at `path`, or "" when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

// A fresh, empty folder under the temporary folder, named PREFIX-XXXXXX
// (unique even across test processes running side by side), removed with
// everything in it when the object goes.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& prefix = "zine");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes `bytes` to the file `name` in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

    std::filesystem::path path;
};

// A small tmpfs on a fresh folder, where the test may mount one (as root);
// `mounted` says whether it could, and a test without it stages the failure
// instead. Unmounted when the object goes.
struct SmallFileSystem {
    explicit SmallFileSystem(size_t kilobytes = 16);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    // Takes every free byte, so that the next write finds the disk full.
    void Fill() const;
    // Remounts it read-only; false when that cannot be done.
    bool MakeReadOnly() const;

    ScratchFolder folder;
    std::filesystem::path path;  // the mount point
    bool mounted = false;
};

// A named pipe (nobody reads or writes it).
void MakeFifo(const std::filesystem::path& file);
// A file of `size` bytes that holds `head` and then a hole (zeros that take
// no disk space).
void MakeSparseFile(const std::filesystem::path& file, const std::string& head, uint64_t size);
// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// How a program run ended: its exit status (-1 when it did not exit, e.g.
// was killed by a signal) and what it wrote to standard output and error.
struct RunResult {
    int code = -1;
    std::string out, err;
};

// Runs `command` with /bin/sh, standard output and error captured in full.
// Redirections inside `command` win over the capture (">/dev/full" keeps
// that stream out of the result).
RunResult RunCommand(const std::string& command);

}  // namespace tests
