// A run-time error of the game: a fatal I/O error (a bad number in the score
// file, a read error in a text file) or any other error the run-time would
// end the program with. It is thrown where it happens and caught by main,
// which leaves graphics mode, writes the report on standard output and ends
// the program with the number as its exit code.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct RunError {
    uint16_t Number;
};

// The report main writes in text mode, one line without its line end:
// the words Runtime error, the number, and the message IoErrorText gives.
std::string RunErrorReport(uint16_t number);

}  // namespace game
