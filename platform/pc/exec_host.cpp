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

// Exec gives the console to the child and takes it back on every return path, with errno set last
// on failure. It does no PATH lookup itself; SearchPath supplies the path for a bare name.
extern char** environ;

namespace pc::dos {

bool Exec(const std::string& program, const std::vector<std::string>& args, int* exitCode) {
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    for (auto& a : args) argvStore.push_back(a);
    // These pointers lead into argvStore, so they are taken only once it is full; a later
    // push_back could move the strings.
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    shellrec::WriteBack();  // the child sees what we wrote into the shell's record
    pid_t pid;
    front().Suspend();
    if (int e = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)) {
        front().Resume();
        // posix_spawn returns its error instead of setting errno; storing it after Resume keeps
        // that call from overwriting it.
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
    // A child ended by a signal has no exit status and counts as 255.
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    return true;
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

namespace {

// The first program file `name` in PATH's folders. An empty entry is the
// current folder, as the shell takes it, unless only absolute folders may
// be searched; then it and every relative entry are passed over.
std::string SearchFolders(const std::string& name, bool absoluteOnly) {
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || !path) return "";
    std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (absoluteOnly && (folder.empty() || folder[0] != '/')) continue;
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsProgramFile(candidate)) return candidate;
    }
    return "";
}

}  // namespace

std::string SearchAbsolutePath(const std::string& name) {
    return SearchFolders(name, true);
}

std::string SearchPath(const std::string& name) {
    return SearchFolders(name, false);
}

}  // namespace pc::dos
