// The keys a terminal sends as escape sequences, read whatever TERM says:
// the common sequences of xterm, the VT220, rxvt, screen, tmux and the Linux
// console. The terminal and the console front ends both read keys with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace front {

// How many bytes of `s` (what came after ESC) make up one escape
// sequence: after 'O' one more character; after '[' parameters up to the
// final character (and the Linux console's "[[" and a letter). 0 while `s`
// ends before the sequence does. A byte that cannot be part of a sequence
// ends it where it stands; a sequence that runs on for 16 bytes is cut
// there.
size_t EscapeSequenceLength(std::string_view s);

// Turns what a terminal sends after ESC for a key (its escape sequence
// without the ESC: "[1~", "OH", "[15~", "[[A") into a BIOS key code; 0 for
// sequences that are no key of the PC. A modifier after ';' is not looked
// at.
uint16_t BiosCodeOfEscapeSequence(const std::string& seq);

}  // namespace front
