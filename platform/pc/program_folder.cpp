#include "platform/pc/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/pc/dos.h"
#include "platform/pc/test_hooks.h"

// Where the installed data lies as seen from the folders of the installed
// programs: platform/pc/CMakeLists.txt sets both from the install layout
// ("../share/zinewerks"). A build that installs nothing (the web edition)
// sets both to "": it has no installed data to find.
#if !defined(ZINE_DATA_FROM_BIN) || !defined(ZINE_DATA_FROM_GAMES)
#error \
    "ZINE_DATA_FROM_BIN and ZINE_DATA_FROM_GAMES come from the build (platform/pc/CMakeLists.txt)"
#endif

namespace pc::dos {

namespace {

bool layersStaged = false;
ProgramLayers stagedLayers;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

std::string Normal(const std::string& path) {
    std::string p = std::filesystem::path(path).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// $XDG_DATA_HOME/zinewerks; a relative XDG_DATA_HOME is ignored, as the
// freedesktop base-directory rules ask.
std::string UserFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Normal(xdg) + "/zinewerks";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return home.empty() ? "" : Normal(home) + "/.local/share/zinewerks";
}

// Makes the folder and any missing parents, private to the user as the
// freedesktop base-directory rules ask of folders they make.
void MakeFolder(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

// The file `name` in `folder` as named, else in lower case, as DOS names
// know no case; "" when neither is there.
std::string Find(const std::string& folder, const std::string& name) {
    for (const std::string& n : {name, Lower(name)}) {
        std::string path = folder + "/" + n;
        if (IsFile(path)) return path;
    }
    return "";
}

}  // namespace

ProgramLayers Layers() {
    if (layersStaged) return stagedLayers;
    const std::string dir = ProgramDir();
    for (const std::string fromProgram : {ZINE_DATA_FROM_BIN, ZINE_DATA_FROM_GAMES}) {
        if (fromProgram.empty()) continue;
        std::string data = Normal(dir + "/" + fromProgram);
        if (!IsFolder(data)) continue;
        std::string user = UserFolder();
        if (user.empty()) return {};
        return {user, data};
    }
    return {};
}

std::string HostPath(const std::string& path, Access access) {
    const ProgramLayers layers = Layers();
    if (layers.data.empty() || path.empty()) return path;
    const size_t slash = path.rfind('/');
    const bool bare = slash == std::string::npos;
    const std::string name = bare ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return path;
    if (bare) {
        // A bare name is the current folder's; only one read that is not
        // there comes from the program's folder.
        if (access == Access::Write || !Find(".", name).empty()) return path;
    } else if (Normal(path.substr(0, slash)) != Normal(ProgramDir())) {
        return path;
    }
    if (access == Access::Write) {
        MakeFolder(layers.user);
        std::string existing = Find(layers.user, name);
        return existing.empty() ? layers.user + "/" + name : existing;
    }
    for (const std::string& folder : {layers.user, layers.data})
        if (std::string found = Find(folder, name); !found.empty()) return found;
    return bare ? path : layers.user + "/" + name;
}

std::string DefaultPrinterFile() {
    const ProgramLayers layers = Layers();
    if (layers.data.empty()) return "lpt1.prn";
    MakeFolder(layers.user);
    return layers.user + "/lpt1.prn";
}

std::string InstalledProgram(const std::string& path) {
    if (Layers().data.empty()) return "";
    std::string name = Lower(path.substr(path.rfind('/') + 1));
    if (name.size() > 4 && name.substr(name.size() - 4) == ".exe") name.resize(name.size() - 4);
    if (name.empty()) return "";
    std::string program = ProgramDir() + "/" + name;
    return IsFile(program) && access(program.c_str(), X_OK) == 0 ? program : "";
}

void StageProgramLayers(const std::string& user, const std::string& data) {
    layersStaged = true;
    stagedLayers = {user, data};
}

void ClearProgramLayers() {
    layersStaged = false;
    stagedLayers = {};
}

}  // namespace pc::dos
