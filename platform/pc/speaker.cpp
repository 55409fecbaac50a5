// The PC speaker: each change goes to the front end and into the record
// the tests read.
#include "platform/pc/speaker.h"

#include <vector>

#include "platform/pc/front_end.h"
#include "platform/pc/test_hooks.h"

namespace pc {

namespace speaker {
namespace {
std::vector<Event> events;
uint32_t currentHz = 0;
}  // namespace

void Sound(uint32_t hz) {
    currentHz = hz;
    events.push_back({front().Millis(), hz});
    front().Tone(hz);
}

void NoSound() {
    if (currentHz == 0 && !events.empty() && events.back().hz == 0) return;
    currentHz = 0;
    events.push_back({front().Millis(), 0});
    front().Tone(0);
}

std::vector<Event>& Log() {
    return events;
}
}  // namespace speaker

}  // namespace pc
