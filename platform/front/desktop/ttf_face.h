// The dialog text face on the host: Liberation Sans (the metrics of the
// system's 8-point dialog font) through SDL2_ttf, drawn without smoothing.
#pragma once

#include <string>

#include "platform/win/host.h"

namespace front {

// Opens the face and installs it for the Windows layer; false (and the
// layer keeps its measuring-only face) when the font cannot be opened.
// ZINE_FONT names another .ttf file.
bool InstallDialogFace(std::string& error);

}  // namespace front
