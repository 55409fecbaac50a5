// Keeps standard error shut while it lives. The display and sound libraries
// under SDL report every device they probe and miss there; the program says
// in one line of its own what it could not open, and a missing speaker or
// gamepad is not worth a word.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace front {

class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

}  // namespace front
