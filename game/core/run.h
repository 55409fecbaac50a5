// The whole run of pyrocat, for its main and for tests that play it.
#pragma once

#include <functional>

#include "platform/pc/front_end.h"

namespace game {

// Gives the front end once the switches are read (the informational ones
// need none); null ends the run with status 1, the maker having said why.
using FrontEndMaker = std::function<pc::FrontEnd*()>;

// Start-up, the game and shutdown; returns the exit status (1 for every
// end the program chooses, a run-time error's number otherwise).
int RunPyrocat(int argc, char** argv, const FrontEndMaker& makeFront);

}  // namespace game
