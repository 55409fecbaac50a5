// The end of a run from deep inside a program.
#pragma once

namespace pc {

// Thrown to end the run with an exit code: a run-time error, the script
// running out, the window closed twice, no terminal to show the screen in.
// front::RunProgram (platform/front/start) is where it comes back to; no
// front end or program calls std::exit. The game's run and the report's
// frame also catch it on their way out, to finish their output first.
struct ExitRequest {
    int code;
};

}  // namespace pc
