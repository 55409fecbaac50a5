// The clock of the virtual PC, read from the front end.
#include "platform/pc/clock.h"

#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"

namespace pc {

namespace clock {

uint32_t ClockHundredths() {
    return front().TimeOfDayMs() / 10;
}

void TimeOfDay(int& hour, int& minute, int& second, int& hundredths) {
    uint32_t ms = front().TimeOfDayMs();
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    hundredths = int(ms / 10 % 100);
}

void Date(int& year, int& month, int& day, int& weekday) {
    front().Today(year, month, day, weekday);
}

uint64_t Millis() {
    return front().Millis();
}

void Delay(uint32_t ms) {
    front().Sleep(ms);
}

}  // namespace clock

namespace bios {

uint32_t TickCount() {
    // 1573040 ticks a day (about 18.2 a second).
    uint32_t ticks = uint32_t(uint64_t(front().TimeOfDayMs()) * 1573040 / 86400000);
    PokeD(0x40, 0x6C, ticks);
    return ticks;
}

}  // namespace bios

}  // namespace pc
