// The automation script: one command a line, '#' starts a comment.
//   wait MS | key NAME ... | type TEXT | move X Y | down left|right
//   up left|right | click X Y [right] | shot FILE
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace front {

struct ScriptCommand {
    enum Op { Wait, Key, Move, Down, Up, Shot } op = Wait;
    uint32_t ms = 0;     // Wait
    std::string key;     // Key: one key name, or a character for `type`
    int x = 0, y = 0;    // Move
    bool right = false;  // Down, Up
    std::string file;    // Shot
    int line = 0;        // where it stood, for messages
};

// Parses a script; on a bad line returns false with a message naming it.
// `key A B` becomes two Key commands, `type AB` two as well, `click X Y`
// becomes Move, Down, Up.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Start of the virtual clock from ZINE_TIME (HH:MM:SS) and ZINE_DATE
// (YYYY-MM-DD); false with a message when one is malformed.
struct VirtualStart {
    uint32_t timeOfDayMs = 12u * 3600u * 1000u;
    int year = 1993, month = 12, day = 20;
};
bool ReadVirtualStart(VirtualStart& start, std::string& error);
int Weekday(int year, int month, int day);  // 0 = Sunday

// The exit status of a run whose script ran out before the program ended.
constexpr int kScriptRanOut = 125;

}  // namespace front
