// The clock of the virtual PC: the time of day and date as DOS and the BIOS
// give them, a monotonic millisecond tick and a blocking delay, all read
// from the front end (virtual time in a headless run).
#pragma once

#include <cstdint>

namespace pc {

namespace clock {
// Time of day in hundredths of a second since midnight, as DOS gives it.
uint32_t ClockHundredths();
void TimeOfDay(int& hour, int& minute, int& second, int& hundredths);
void Date(int& year, int& month, int& day, int& weekday);
uint64_t Millis();        // a monotonic millisecond tick
void Delay(uint32_t ms);  // blocking delay
}  // namespace clock

namespace bios {
// Time of day in BIOS ticks since midnight (0040:006C), kept in step with
// the clock whenever it is read.
uint32_t TickCount();
}  // namespace bios

}  // namespace pc
