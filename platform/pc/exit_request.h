// The end of a run from deep inside a program.
#pragma once

namespace pc {

// Thrown to end the run with an exit code (a run-time error, the script
// running out). Caught by each program's main.
struct ExitRequest {
    int code;
};

}  // namespace pc
