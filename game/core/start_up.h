// Start-up pieces of pyrocat that need no screen: the program's folder and
// the command-line switches.
#pragma once

#include <string>
#include <vector>

namespace game {

// The directory part of a program path: everything after its last '/' (or
// DOS '\') removed, the separator kept; empty when there is none.
std::string ProgramDirOf(const std::string& path);

// Applies the switches in order (upper-cased, exact matches, unknown ones
// ignored). "/?" and "/VER" stop at once: the function returns true with
// the text to write on standard output.
bool ParseSwitches(const std::vector<std::string>& params, std::string& output);

}  // namespace game
