// The program's folder, where a DOS program keeps its files beside it.
//
// Run from the build tree it is the folder the program lies in, as on the
// PC. Installed, the program lies in <prefix>/bin or <prefix>/games, which
// no user may write to, and its read-only files in <prefix>/share/zinewerks;
// the folder a program then sees has two layers: the user's own
// $XDG_DATA_HOME/zinewerks (default ~/.local/share/zinewerks) over that
// data. A file is read from the user's layer when it is there, else from
// the data; every file written goes to the user's layer, made on the first
// write. The programs never know which of the two they run in: the DOS file
// services map each name they are given through HostPath.
#pragma once

#include <string>

namespace pc::dos {

enum class Access { Read, Write };

// The host file a program's path names. Installed, a path in the program's
// folder goes to the layer above, and a bare name read that is not in the
// current folder is looked for in the layers too (so the help programs find
// their texts from any folder). Anything else, and everything in the build
// tree, stays as it is.
std::string HostPath(const std::string& path, Access access);

// The two layers: the user's writable folder and the installed data; both
// empty when the program runs from the build tree.
struct ProgramLayers {
    std::string user;
    std::string data;
};
ProgramLayers Layers();

// The printer's file when ZINE_LPT1 is unset: "lpt1.prn" in the current
// folder, or installed, in the user's layer.
std::string DefaultPrinterFile();

// A program that a DOS program starts from a folder where it is not: the
// installed program of that name (lower case, without ".exe") beside this
// one; "" in the build tree or when there is none.
std::string InstalledProgram(const std::string& path);

}  // namespace pc::dos
