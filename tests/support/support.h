// Helpers every test binary links (zine_test_support): reading a whole file,
// a scratch folder of one's own, and running a program through the shell
// with its output captured.
#pragma once

#include <filesystem>
#include <string>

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
