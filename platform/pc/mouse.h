// The mouse driver (INT 33h). The front end sets the pointer and buttons;
// programs read them through the driver's functions.
#pragma once

#include <cstdint>

namespace pc::mouse {

// The driver's view of the pointer. The front end sets x, y in driver
// coordinates and the buttons (bit 0 left, bit 1 right, bit 2 middle).
struct State {
    bool installed = false;
    int x = 0, y = 0;
    uint16_t buttons = 0;
    int shown = -1;  // the driver's cursor counter: visible when 0
    int minX = 0, maxX = 639, minY = 0, maxY = 199;
    uint32_t reads = 0;  // how often a program asked (function 3)
};
State& state();
// Installs the INT 33h driver (functions 0 reset, 1 show, 2 hide, 3 read,
// 4 set position, 7 and 8 ranges). Without it vector 33h stays 0.
void InstallDriver();

}  // namespace pc::mouse
