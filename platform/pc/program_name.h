// The name of the running program, and its lines on standard error: every
// one starts with the name, as "whirl: cannot draw into window 0x12345".
#pragma once

#include <string>

namespace pc {

// Takes the name from argv[0] (its last part); RefuseBadValues does it
// first thing in every program.
void SetProgramName(const char* argv0);
// "" until it is set.
const std::string& ProgramName();
// Writes "NAME: message" and a newline on standard error (just the message
// while no name is set).
void Complain(const std::string& message);

}  // namespace pc
