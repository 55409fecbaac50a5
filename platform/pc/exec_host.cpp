// Program execution on the host: the child is started directly (no shell
// reads its arguments) and waited for.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/pc/exec.h"
#include "platform/pc/front_end.h"
#include "platform/pc/shell_record.h"

extern char** environ;

namespace pc::dos {

bool Exec(const std::string& program, const std::vector<std::string>& args, int* exitCode) {
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    for (auto& a : args) argvStore.push_back(a);
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    shellrec::WriteBack();  // the child sees what we wrote into the shell's record
    pid_t pid;
    front().Suspend();
    if (int e = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)) {
        front().Resume();
        errno = e;
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            int e = errno;
            front().Resume();
            errno = e;
            return false;
        }
    }
    front().Resume();
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    return true;
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string SearchAbsolutePath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || !path) return "";
    std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/' && IsProgramFile(folder + "/" + name))
            return folder + "/" + name;
        start = end + 1;
    }
    return "";
}

std::string SearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || !path) return "";
    std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

}  // namespace pc::dos
