// The names the programs see on their PC for host files. A host folder is a
// folder under C:\ on the PC, named like every file there with a DOS short
// name, so a line made for a DOS path fits whatever the host path is.
#pragma once

#include <string>

namespace pc::dos {

// A host file or folder name as a DOS short name: upper case, at most eight
// characters and an extension of three, without the characters DOS does not
// allow; a name that does not fit so is cut to its first six characters and
// "~1" ("zinewerks" is ZINEWE~1, "read me.text" README~1.TEX).
std::string ShortName(const std::string& hostName);

// A host path as the program sees it: C:\FOLDER\NAME, FOLDER being the short
// name of the folder it lies in ("/home/player/games/zinewerks/PYROCAT.HLP"
// is C:\ZINEWE~1\PYROCAT.HLP); a file in / is C:\NAME, a bare name stays a
// bare name (the current folder's).
std::string PcPath(const std::string& hostPath);

}  // namespace pc::dos
