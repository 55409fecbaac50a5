/*
 * Turns the script's text into a flat list of commands and supplies the start of the virtual
 * clock. ParseScript goes line by line and checks words, numbers and key names as it reads, so a
 * bad line is reported before any command is played. Compound lines are broken up here, which
 * leaves the player with single steps only.
 */
#include "platform/front/headless/script.h"

#include <cstdlib>
#include <sstream>

#include "platform/pc/keys.h"
#include "platform/pc/settings.h"

namespace front {

namespace {
// Takes plain decimal digits with an optional leading minus; a lone "-" or a "+5" is refused. The
// limit of nine characters keeps the value within even a 32-bit long, so strtol cannot overflow
// before the range is checked.
bool ParseNumber(const std::string& s, long lo, long hi, long& v) {
    if (s.empty() || s.size() > 9) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if ((s[i] < '0' || s[i] > '9') && !(s[i] == '-' && i == 0 && s.size() > 1)) return false;
    v = std::strtol(s.c_str(), nullptr, 10);
    return v >= lo && v <= hi;
}
}  // namespace

// Commands are appended to `out`, and those from lines before a bad one stay in it when the result
// is false.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "script line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A script with CR LF line ends would otherwise have its carriage return taken as one more
        // character of a `type` line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = raw;
        // `type` keeps everything after one blank, '#' included.
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);
        // This has to come before comments are cut and words are split. "type a #" gives three Key
        // commands, for 'a', the blank and '#', and blanks at the end of the line are typed as
        // well.
        if (line.rfind("type ", 0) == 0) {
            for (char c : line.substr(5)) {
                ScriptCommand k;
                k.op = ScriptCommand::Key;
                k.key = std::string(1, c);
                k.line = lineNo;
                if (pc::keys::CharCode(uint8_t(c)) == 0) return fail("cannot type that character");
                out.push_back(k);
            }
            continue;
        }
        size_t hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        long a = 0, b = 0;
        if (w[0] == "wait") {
            if (w.size() != 2 || !ParseNumber(w[1], 0, 86400000, a)) return fail("wait MS");
            c.op = ScriptCommand::Wait;
            c.ms = uint32_t(a);
            out.push_back(c);
        } else if (w[0] == "key") {
            if (w.size() < 2) return fail("key NAME ...");
            for (size_t i = 1; i < w.size(); ++i) {
                if (pc::keys::NamedCode(w[i]) == 0) return fail("unknown key " + w[i]);
                c.op = ScriptCommand::Key;
                c.key = w[i];
                out.push_back(c);
            }
        } else if (w[0] == "move" || w[0] == "click") {
            bool click = w[0] == "click";
            bool right = click && w.size() == 4 && w[3] == "right";
            // A fourth word is accepted only for a click and only if it is "right". Negative
            // positions are allowed because they are clamped to the mouse's range when the command
            // is played.
            if ((w.size() != 3 && !right) || !ParseNumber(w[1], -1000, 10000, a) ||
                !ParseNumber(w[2], -1000, 10000, b))
                return fail(w[0] + " X Y");
            c.op = ScriptCommand::Move;
            c.x = int(a);
            c.y = int(b);
            out.push_back(c);
            // The same command is pushed again with a new op, so Down and Up carry the same
            // button: "click 5 6 right" gives Move to 5,6, then Down and Up with right set.
            if (click) {
                c.op = ScriptCommand::Down;
                c.right = right;
                out.push_back(c);
                c.op = ScriptCommand::Up;
                out.push_back(c);
            }
        } else if (w[0] == "down" || w[0] == "up") {
            if (w.size() != 2 || (w[1] != "left" && w[1] != "right"))
                return fail(w[0] + " left|right");
            c.op = w[0] == "down" ? ScriptCommand::Down : ScriptCommand::Up;
            c.right = w[1] == "right";
            out.push_back(c);
        } else if (w[0] == "shot") {
            if (w.size() != 2) return fail("shot FILE");
            c.op = ScriptCommand::Shot;
            c.file = w[1];
            out.push_back(c);
        } else {
            return fail("unknown command " + w[0]);
        }
    }
    return true;
}

int Weekday(int y, int m, int d) {
    // Sakamoto's method.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. For 1993-12-20 the sum is 1993 + 498 - 19 + 4 + 4 + 20 = 2500, and 2500 % 7 =
    // 1, a Monday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

bool ReadVirtualStart(VirtualStart& start, std::string& error) {
    // Both settings are checked before `start` is touched, so a failure leaves it as it was; on
    // success `error` ends up empty.
    for (const char* name : {"ZINE_TIME", "ZINE_DATE"}) {
        error = pc::settings::Complaint(name);
        if (!error.empty()) return false;
    }
    start.timeOfDayMs = pc::settings::StartTimeOfDayMs();
    pc::settings::StartDate(start.year, start.month, start.day);
    return true;
}

}  // namespace front
