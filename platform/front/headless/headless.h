// The headless front end: no screen, input from the automation script,
// time from the virtual clock. Screens are dumped on request.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/front/headless/script.h"
#include "platform/pc/front_end.h"

namespace front {

class HeadlessFront : public pc::FrontEnd {
  public:
    // Loads ZINE_SCRIPT (no script: an empty one) and the clock's start.
    // False with a message when either is malformed or unreadable.
    bool Load(std::string& error);
    // For tests: a script given as text.
    bool LoadText(const std::string& script, std::string& error);

    void Poll() override;
    void Idle() override;
    uint64_t Millis() override { return now_; }
    uint32_t TimeOfDayMs() override;
    void Today(int& year, int& month, int& day, int& weekday) override;
    void Sleep(uint32_t ms) override;
    bool StdoutIsConsole() override { return console_; }

    // Whether standard output counts as the console (default: no).
    void SetConsole(bool c) { console_ = c; }
    // Called when the script has run out and the program wants more input.
    // The default prints a line on standard error and ends the run by
    // throwing pc::ExitRequest{kScriptRanOut}; tests may replace it (it must
    // not return normally).
    std::function<void()> onRanOut;
    bool Finished() const { return next_ >= commands_.size() && !Blocked(); }

    // Writes the published screen: PNG for pixels (ZINE_SHOT_ZOOM scales
    // it, default 1), UTF-8 text for text mode, trailing blanks dropped.
    static bool WriteShot(const std::string& file, std::string& error);
    static std::string TextShot();

  private:
    bool Blocked() const;
    void Step();
    void RanOut();

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    uint64_t now_ = 0;
    uint64_t resumeAt_ = 0;
    uint64_t deadline_ = 0;  // how long a pushed key or button change may wait
    bool keyPending_ = false;
    bool buttonPending_ = false;
    uint32_t readsAtButton_ = 0;
    bool console_ = false;
    VirtualStart start_;
};

}  // namespace front
