/*
 * Turns a time of day into one count of hundredths, so times subtract directly: 1:02:03.04 gives
 * 360000 + 12000 + 300 + 4 = 372304.
 */
#include "game/kit/clocks.h"

#include "platform/pc/clock.h"

namespace game {

int32_t Now = 0;
GameClocksRecord GameClocks = {};

int32_t ClockHundredths(int32_t hours, int32_t minutes, int32_t seconds, int32_t hundredths) {
    return hours * 360000 + minutes * 6000 + seconds * 100 + hundredths;
}

int32_t CurrentHundredths() {
    int h, m, s, hs;
    pc::clock::TimeOfDay(h, m, s, hs);  // DOS get time
    return ClockHundredths(h, m, s, hs);
}

}  // namespace game
