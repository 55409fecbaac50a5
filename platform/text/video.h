// Text video of the virtual PC: 80-column text in video memory at B800h
// (B000h for a monochrome adapter), the BIOS video services on INT 10h and
// the BIOS data area bytes that go with them. The adapter and the number of
// text rows are settings of the virtual PC, so a program sees the answers
// that adapter would give. Whatever is in video memory is published through
// pc::screen() as a text screen for the front ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/adapter.h"

namespace text {

using Adapter = pc::Adapter;

struct VideoSettings {
    Adapter adapter = Adapter::Vga;
    int rows = 25;  // 25, 43 or 50 (43 and 50 only on EGA and VGA)
    // The video mode the machine is in when the program starts; -1 means
    // the adapter's own text mode (7 on an MDA, 3 on the others).
    int startMode = -1;
};

// Reads ZINE_ADAPTER, ZINE_ROWS and ZINE_VIDEO_MODE (settings.h). False
// with the refusal when a value is not allowed.
bool ReadVideoSettings(VideoSettings& s, std::string& error);

// Installs the video BIOS on INT 10h for the adapter, lays out the BIOS data
// area for the start mode, clears video memory and publishes the screen.
// Call after pc::ResetMachine().
void InstallVideo(const VideoSettings& s);

const VideoSettings& CurrentVideo();

// The segment that holds the text cells of the current mode.
uint16_t TextSegment();

// BIOS video service 0Eh in a loop: writes text at the cursor of page 0 in
// the attribute, with CR, LF, BS and BEL handled and the screen scrolled
// at the bottom, the way the run-time's console output reaches the screen.
void ConsoleWrite(const std::string& s, uint8_t attr);
// Clears the whole screen to spaces in attr and puts the cursor home.
void ConsoleClear(uint8_t attr);

}  // namespace text
