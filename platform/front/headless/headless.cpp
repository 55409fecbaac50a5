/*
 * Plays an automation script against the emulated machine on a clock that moves only when the
 * program idles or sleeps, so a run does not depend on real time. Poll, Idle and Sleep all lead to
 * Step, which carries out commands until Blocked holds it back for a wait, an unread key or an
 * unseen button change. Keys and mouse changes go into the shared pc state that the program reads,
 * and shots are taken from the published screen.
 */
#include "platform/front/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/front/common/cp437.h"
#include "platform/front/common/png.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/host_file.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/program_name.h"
#include "platform/pc/screen.h"
#include "platform/pc/settings.h"

namespace front {

namespace {
constexpr uint32_t kDayMs = 86400000;
constexpr uint32_t kKeyPatience = 1000;        // ms a key may wait in the buffer
constexpr uint32_t kButtonPatience = 300;      // ms a button change may wait unseen
constexpr size_t kMaxScriptBytes = 16u << 20;  // what is read of a script
}  // namespace

bool HeadlessFront::Load(std::string& error) {
    if (!ReadVirtualStart(start_, error)) return false;
    const std::string path = pc::settings::ScriptPath();
    // No script is not an error: the command list stays empty, and the run ends at the first Idle.
    if (path.empty()) return true;
    std::string text;
    if (pc::hostfile::ReadFile(path, text, {kMaxScriptBytes}).error) {
        error = std::string("cannot read the script ") + path;
        return false;
    }
    return ParseScript(text, commands_, error);
}

bool HeadlessFront::LoadText(const std::string& script, std::string& error) {
    commands_.clear();
    next_ = 0;
    if (!ReadVirtualStart(start_, error)) return false;
    return ParseScript(script, commands_, error);
}

uint32_t HeadlessFront::TimeOfDayMs() {
    // Wraps at midnight: a start at 12:00:00 plus 43200000 ms gives 86400000, which becomes 0.
    return uint32_t((start_.timeOfDayMs + now_) % kDayMs);
}

void HeadlessFront::Today(int& year, int& month, int& day, int& weekday) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    year = start_.year;
    month = start_.month;
    day = start_.day;
    // Steps one day for each midnight passed since the start date. From 1993-12-31 at noon, 12
    // hours of virtual time make n = 1, and day, month and year all roll over to 1994-01-01.
    for (uint64_t n = (start_.timeOfDayMs + now_) / kDayMs; n > 0; --n) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        int len = days[month - 1] + (month == 2 && leap ? 1 : 0);
        if (++day > len) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    weekday = Weekday(year, month, day);
}

bool HeadlessFront::Blocked() const {
    // A wait is checked first and has no way out but time. A key or button stops blocking at
    // deadline_, so a program that never reads input cannot stall the script.
    if (now_ < resumeAt_) return true;
    if (now_ >= deadline_) return false;
    if (keyPending_ && pc::bios::KeyWaiting()) return true;
    if (buttonPending_ && pc::mouse::state().reads == readsAtButton_) return true;
    return false;
}

void HeadlessFront::Step() {
    while (next_ < commands_.size() && !Blocked()) {
        // Getting here means the last key or button was taken or timed out. Clearing both flags
        // lets the one deadline_ serve whichever comes next.
        keyPending_ = buttonPending_ = false;
        const ScriptCommand& c = commands_[next_++];
        pc::mouse::State& m = pc::mouse::state();
        switch (c.op) {
            case ScriptCommand::Wait:
                // Counted from the present time, not from the end of the previous wait: if a Sleep
                // overshoots one wait by 40 ms, the next starts 40 ms later.
                resumeAt_ = now_ + c.ms;
                break;
            case ScriptCommand::Key:
                pc::bios::PushKey(pc::keys::NamedCode(c.key));
                keyPending_ = true;
                deadline_ = now_ + kKeyPatience;
                break;
            case ScriptCommand::Move: {
                const pc::Screen& s = pc::screen();
                int x = c.x, y = c.y;
                // The script gives positions in screen units, while the mouse state uses 8 units
                // per text cell and doubled x at width 320. Text column 10, row 5 becomes 80, 40;
                // pixel x 100 at width 320 becomes 200.
                if (s.kind == pc::Screen::Text) {
                    x *= 8;
                    y *= 8;
                } else if (s.kind == pc::Screen::Pixels && s.width == 320) {
                    x *= 2;
                }
                m.x = std::clamp(x, m.minX, m.maxX);
                m.y = std::clamp(y, m.minY, m.maxY);
                pc::ScreenChanged();
                break;
            }
            case ScriptCommand::Down:
            case ScriptCommand::Up: {
                uint16_t bit = c.right ? 2 : 1;
                m.buttons =
                    uint16_t(c.op == ScriptCommand::Down ? (m.buttons | bit) : (m.buttons & ~bit));
                // Held until the program's read count changes, so that a Down followed directly by
                // an Up is not missed. With no mouse installed there is nothing to wait for.
                buttonPending_ = m.installed;
                readsAtButton_ = m.reads;
                deadline_ = now_ + kButtonPatience;
                break;
            }
            case ScriptCommand::Shot: {
                std::string error;
                if (!WriteShot(c.file, error)) pc::Complain(error);
                break;
            }
        }
    }
}

void HeadlessFront::RanOut() {
    if (onRanOut) {
        onRanOut();
        return;
    }
    pc::Complain("the automation script ran out before the program ended");
    // Unwinds the whole program; RunToTheEnd catches it and makes it the exit code.
    throw pc::ExitRequest{kScriptRanOut};
}

void HeadlessFront::Poll() {
    Step();
}

void HeadlessFront::Idle() {
    // Time has to advance here, or a program looping for input would never reach the end of a
    // wait. Only Idle ends the run, as it is the sign that the program wants more.
    now_ += 1;
    Step();
    if (Finished()) RanOut();
}

void HeadlessFront::Sleep(uint32_t ms) {
    now_ += ms;
    Step();
}

std::string HeadlessFront::TextShot() {
    const pc::Screen& s = pc::screen();
    std::string out;
    for (int r = 0; r < s.rows; ++r) {
        std::string line;
        for (int c = 0; c < s.cols; ++c) {
            // Each cell is two bytes with the character first, so the attribute is skipped: in 80
            // columns, row 1, column 2 is at (80 + 2) * 2 = 164.
            uint8_t ch = pc::PeekB(s.segment, uint16_t((r * s.cols + c) * 2));
            line += Utf8(Cp437ToUnicode(ch));
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

bool HeadlessFront::WriteShot(const std::string& file, std::string& error) {
    const pc::Screen& s = pc::screen();
    // Pixels with no render function fall through to the last branch and count as an empty screen.
    if (s.kind == pc::Screen::Pixels && s.render) {
        std::vector<uint32_t> rgb;
        s.render(rgb);
        int zoom = pc::settings::ShotZoom();
        if (WritePng(file, s.width, s.height, rgb, zoom)) return true;
    } else if (s.kind == pc::Screen::Text) {
        if (pc::hostfile::ReplaceFile(file, TextShot()) == 0) return true;
    } else {
        error = "shot " + file + ": nothing is on the screen";
        return false;
    }
    error = "shot " + file + ": cannot write it";
    return false;
}

}  // namespace front
