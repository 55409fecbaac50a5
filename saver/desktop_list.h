// whirl in the list of the desktop's screen saver: the programs list of the
// user's ~/.xscreensaver, which the screen saver and its settings program
// read. The text rules are plain C++, so they are tested and fuzzed apart
// from the files.
#pragma once

#include <string>

namespace saverlist {

// The entry whirl adds, one line of the programs list.
extern const char kEntry[];

// A user file made from the system's app-defaults text: its resources of
// one plain name each ("*mode:", "*programs:" with its continued lines),
// without the "*"; comments, preprocessor lines and resources of widgets
// and classes stay out.
std::string UserFileFromDefaults(const std::string& appDefaults);

// True when the user file has a programs list.
bool HasPrograms(const std::string& userFile);
// True when an entry of the programs list runs whirl (switched off or on).
bool ListsWhirl(const std::string& userFile);

// The user file with kEntry first in its programs list; every other line
// stays as it was. A file without a programs list gets one, with the
// entries of `defaultPrograms` (a user file whose list is the system's)
// after whirl's.
std::string AddEntry(const std::string& userFile, const std::string& defaultPrograms);

// The command: adds whirl to the list in $HOME/.xscreensaver, making the
// file from the system's defaults ($XAPPLRESDIR/XScreenSaver, else
// /etc/X11/app-defaults/XScreenSaver) when there is none, and says what it
// did. The exit status: 0, or 1 when the file cannot be read or written.
int AddToDesktopList();

}  // namespace saverlist
