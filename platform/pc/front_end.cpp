// The front end of this process and the screen it shows: the defaults of
// the host clock, and a quiet front end that stands in until one is chosen.
#include "platform/pc/front_end.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/pc/screen.h"

namespace pc {

uint32_t FrontEnd::TimeOfDayMs() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return uint32_t(((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms);
}

void FrontEnd::Today(int& year, int& month, int& day, int& weekday) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    weekday = tm.tm_wday;
}

namespace {

// Stands in until a front end is chosen: the real clock, no screen, no input.
struct QuietFront : FrontEnd {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    void Poll() override {}
    void Idle() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    uint64_t Millis() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

QuietFront quietFront;
FrontEnd* currentFront = &quietFront;
Screen theScreen;

}  // namespace

FrontEnd& front() {
    return *currentFront;
}
void SetFrontEnd(FrontEnd* f) {
    currentFront = f ? f : &quietFront;
}

Screen& screen() {
    return theScreen;
}
void ScreenChanged() {
    theScreen.generation++;
}

}  // namespace pc
