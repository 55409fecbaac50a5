// The line reader shared by the viewer and printing. It reads a help text
// through one buffer of up to 32767 bytes that keeps a quarter of itself
// behind the position, so lines can be read again backwards without being
// stored. Plain DOS text and WordPerfect 5.x documents are understood, and
// the mark-up codes ^P, ^I, ^1, ^V and ^C.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpfront {

constexpr int32_t kNothingLoaded = -65535;

struct TextWindowBuffer {
    std::vector<uint8_t> Data;  // empty when not allocated
    bool Allocated = false;
    uint16_t Size = 0;
    int32_t FirstOffset = kNothingLoaded;
    int32_t LastOffset = kNothingLoaded;
    bool WordProcessor = false;
};
extern TextWindowBuffer TextWindow;

// An open help text: a DOS handle, record size 1, and its size read once.
struct HelpFile {
    uint16_t Handle = 0;
    bool Open = false;
    uint32_t Size = 0;
};

// Sizes the buffer by the free heap and marks it empty; newFile also clears
// the word-processor flag. Does nothing when it is allocated already.
void AllocTextWindow(bool newFile);
void FreeTextWindow();

// Opens a help text read-only; returns 0 or the DOS error number.
uint16_t OpenHelpFile(HelpFile& f, const std::string& name);
// File size and close: their errors are run-time errors.
void ReadHelpFileSize(HelpFile& f);
void CloseHelpFile(HelpFile& f);

// Reads the line that starts at pos; with advance, moves pos past it.
// width is the longest line; section counts down at each line with ^P.
void ReadHelpLine(HelpFile& f, int32_t& pos, std::string& line, uint8_t& attr, bool advance,
                  int width, int16_t& section);

// The bytes that end a line in every file.
bool IsLineEnd(uint8_t c);

}  // namespace helpfront
