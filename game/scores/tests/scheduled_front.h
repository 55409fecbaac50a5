// The front end the core and score tests run the game on: a virtual clock
// and input scheduled by time. Each fixture derives its own with the ways
// of feeding input its tests need.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/pc/front_end.h"

namespace gametest {

// Time moves by 1 ms whenever the program polls and finds nothing, and by
// its own delays. Scheduled actions run once their time has come. A run
// that goes past `limitMs` throws, so a wait that never ends fails a test.
struct ScheduledFront : pc::FrontEnd {
    uint64_t now = 0;
    uint32_t startOfDayMs = 12u * 3600u * 1000u;
    uint64_t limitMs;
    std::multimap<uint64_t, std::function<void()>> actions;

    explicit ScheduledFront(uint64_t limit) : limitMs(limit) {}

    void At(uint64_t ms, std::function<void()> f) { actions.emplace(ms, std::move(f)); }

    void Poll() override {
        while (!actions.empty() && actions.begin()->first <= now) {
            auto f = actions.begin()->second;
            actions.erase(actions.begin());
            f();
        }
    }
    void Idle() override { Advance(1); }
    void Sleep(uint32_t ms) override { Advance(ms); }
    uint64_t Millis() override { return now; }
    uint32_t TimeOfDayMs() override { return uint32_t((startOfDayMs + now) % 86400000u); }
    void Today(int& y, int& m, int& d, int& wd) override {
        y = 1993;
        m = 12;
        d = 20;
        wd = 1;
    }

  private:
    void Advance(uint64_t ms) {
        now += ms;
        if (now > limitMs)
            throw std::runtime_error("the program waited past the test's time limit");
        Poll();
    }
};

}  // namespace gametest
