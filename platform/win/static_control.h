// Static controls: text (left, centred or right, wrapped at blanks and
// line ends) and icons.
#pragma once

#include <string>
#include <vector>

namespace win {

struct Painter;
struct Window;

// The text broken into lines no wider than `width` pixels where it can be.
std::vector<std::string> WrapText(const std::string& text, int width);
void PaintStatic(const Window& w, const Painter& p);

}  // namespace win
