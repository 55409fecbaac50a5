// The console front end of the text-stream programs (lens): output goes
// straight to standard output; keys come from the controlling terminal,
// read in raw mode, and mouse clicks where the terminal reports them. The
// terminal is put back as it was on every way out: a normal end, exit(),
// and the signals that end a program.
#pragma once

#include <chrono>
#include <string>

#include "platform/pc/front_end.h"

namespace front {

class ConsoleFront : public pc::FrontEnd {
  public:
    ConsoleFront();
    ~ConsoleFront() override;

    void Poll() override;
    void Idle() override;
    uint64_t Millis() override;
    void Sleep(uint32_t ms) override;
    // A terminal on standard output is the console.
    bool StdoutIsConsole() override;

    // Turns terminal bytes into BIOS key codes and mouse buttons; returns
    // how many bytes of `in` were used (an unfinished escape sequence is
    // left for the next read unless `final`). Exposed for tests.
    static size_t Decode(const std::string& in, bool final);

  private:
    bool EnsureRaw();
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::string unread_;
    bool tried_ = false;
};

// Whether standard output is a terminal.
bool StdoutIsTerminal();

}  // namespace front
