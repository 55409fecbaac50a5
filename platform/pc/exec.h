// Running another program from a DOS program (INT 21h 4Bh on the host).
#pragma once

#include <string>
#include <vector>

namespace pc::dos {

// Runs a program as a child with its arguments, no shell in between, and
// waits for it. The front end hands the console over while it runs, and a
// menu shell's record is written back first so the child sees it. Returns
// false when it could not be started, errno telling why.
bool Exec(const std::string& program, const std::vector<std::string>& args,
          int* exitCode = nullptr);
// The program a name without a slash stands for on PATH, as a shell finds
// it; "" when there is none.
std::string SearchPath(const std::string& name);
// The same, looking only in the folders PATH gives from the root: an empty
// or relative entry, which stands for the current folder, is passed over.
std::string SearchAbsolutePath(const std::string& name);
// A regular file this user may run.
bool IsProgramFile(const std::string& path);

}  // namespace pc::dos
