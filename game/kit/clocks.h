// The game's time of day and its two timer marks. They live in the kit
// because every modal screen freezes them (modal.h); the game loop drives
// them.
#pragma once

#include <cstdint>

namespace game {

// hours x 360000 + minutes x 6000 + seconds x 100 + hundredths.
int32_t ClockHundredths(int32_t hours, int32_t minutes, int32_t seconds, int32_t hundredths);

// ClockHundredths of the current time of day, read afresh from DOS.
int32_t CurrentHundredths();

// The game's current time: ClockHundredths at the latest poll-loop pass.
extern int32_t Now;

struct GameClocksRecord {
    int32_t LastFall = 0;      // fall timer mark
    int32_t LastNewFlame = 0;  // new-flame timer mark
};
extern GameClocksRecord GameClocks;

}  // namespace game
