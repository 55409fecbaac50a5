// What a text menu on the host's terminal needs (zineshell's): keys one at
// a time without Enter, and a session file that goes however the session
// ends.
#pragma once

#include <string>

namespace pc::menukeys {

// The next key of standard input, 0 at its end. On a terminal, the terminal
// is in character mode without echo only while this waits (the key is then
// echoed with a line end); from a pipe each byte is a key and line ends and
// blanks are passed over.
int ReadKey();

// Removes `path` when the process is ended by SIGTERM, SIGHUP or SIGINT
// (and puts the terminal back if ReadKey was waiting), then ends as the
// signal would.
void RemoveOnSignals(const std::string& path);

}  // namespace pc::menukeys
