// The mouse driver's default arrow, drawn by the front ends that show the
// driver's cursor themselves (the window and the web page).
#pragma once

#include <cstdint>

namespace front {

// Paints the arrow into a 320x200 picture of 0xRRGGBB with its tip at
// screen pixel x,y, clipped at the picture's edges.
void DrawArrow(uint32_t* rgb, int x, int y);

}  // namespace front
