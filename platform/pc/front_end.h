// What the virtual PC needs of the host. The headless, terminal, console and
// SDL front ends implement it; only they touch the host's screen and input.
// The devices (keyboard, clock, speaker, mouse) feed and drain through it.
#pragma once

#include <cstdint>

namespace pc {

struct FrontEnd {
    virtual ~FrontEnd() = default;
    // Moves pending host input into the keyboard buffer and the mouse state.
    virtual void Poll() = 0;
    // The program polled and found nothing: wait about a millisecond
    // (headless: advance the virtual clock by a small fixed step).
    virtual void Idle() = 0;
    // The screen may have changed; show it if it did.
    virtual void Present() {}
    // Speaker on at hz, or off with 0.
    virtual void Tone(uint32_t /*hz*/) {}
    // Milliseconds since start, and the wall-clock time of day in ms since
    // midnight and the date. The headless front end answers virtual time.
    // The defaults of the last two read the host's wall clock.
    virtual uint64_t Millis() = 0;
    virtual uint32_t TimeOfDayMs();
    virtual void Today(int& year, int& month, int& day, int& weekday);
    // Lets virtual time pass in a blocking delay (the real front ends sleep).
    virtual void Sleep(uint32_t ms) = 0;
    // Whether a terminal or window sits on standard output (the DOS console).
    virtual bool StdoutIsConsole() { return false; }
    // A child program takes the console over while it runs (dos::Exec) and
    // gives it back when it ends.
    virtual void Suspend() {}
    virtual void Resume() {}
};

// The front end of this process; a do-nothing one until SetFrontEnd.
FrontEnd& front();
void SetFrontEnd(FrontEnd* f);

}  // namespace pc
