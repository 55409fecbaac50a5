#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/support.h"

namespace tests {

RunResult RunCommand(const std::string& command) {
    ScratchFolder capture("run");
    const std::string out = (capture.path / "stdout").string();
    const std::string err = (capture.path / "stderr").string();
    // A subshell, so that redirections in the command apply before the capture.
    const std::string line = "(" + command + "\n) >'" + out + "' 2>'" + err + "'";
    RunResult r;
    const int status = std::system(line.c_str());
    r.code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

}  // namespace tests
