// Standard output for a program that writes a report to it (lens). Into a
// pipe the text goes a line at a time, each taken by the reader before the
// next is written, so a reader that stops early (`lens | head -1`) shows as
// a failed write every time, not only when it happened to leave before the
// whole text was in the pipe.
#pragma once

#include <string>

namespace pc::hostout {

enum class Written {
    Ok,
    Failed,      // a write failed (a full disk, an I/O error)
    ReaderGone,  // standard output is a pipe whose reader went away
};

// Writes `text` whole to standard output (through stdio when it is no
// pipe). A closed pipe never ends the process: SIGPIPE is ignored from the
// first call on.
Written WriteStdout(const std::string& text);

}  // namespace pc::hostout
