#include "helpfront/help_reader.h"

#include "helpfront/build_constants.h"
#include "helpfront/runtime.h"
#include "helpfront/screen_kit.h"
#include "platform/pc/dosfile.h"

namespace helpfront {

TextWindowBuffer TextWindow = {};

namespace {

// Errors of the position query, seek and read: fatal in whirlhlp; lenshelp
// goes on with whatever the buffer holds.
void ReadFailed(uint16_t error) {
    if (Build().ReadErrorsFatal) RaiseRunError(error);
}

void Refill(HelpFile& f, int32_t pos) {
    TextWindowBuffer& w = TextWindow;
    if (pos >= w.FirstOffset && pos + 255 <= w.FirstOffset + int32_t(w.Size)) return;
    int32_t first = pos - int32_t(w.Size / 4);
    if (first < 0) first = 0;
    uint32_t at = 0;
    uint16_t error = pc::dos::HandlePosition(f.Handle, at);
    if (error) ReadFailed(error);
    if (error || at != uint32_t(first)) {
        error = pc::dos::SeekHandle(f.Handle, first, 0, at);
        if (error) ReadFailed(error);
    }
    uint16_t got = 0;
    error = pc::dos::ReadHandle(f.Handle, w.Data.data(), w.Size, got);
    if (error) {
        ReadFailed(error);
        got = 0;
    }
    w.FirstOffset = first;
    w.LastOffset = first + int32_t(got) - 1;
}

// The buffered byte at file offset off, or -1 past the buffer's data.
int ByteAt(int32_t off) {
    const TextWindowBuffer& w = TextWindow;
    if (off < w.FirstOffset || off > w.LastOffset) return -1;
    return w.Data[size_t(off - w.FirstOffset)];
}

bool Dropped(uint8_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xA1 && c <= 0xA8) || c == 0xAC ||
           (c >= 0xAF && c <= 0xBF);
}

// At the start of the file: when it is a word-processor document, marks the
// text window so and answers the offset of its text (from the header);
// otherwise 0.
int32_t DocumentTextStart() {
    if (ByteAt(0) != 0xFF || ByteAt(1) != 0x57 || ByteAt(2) != 0x50 || ByteAt(3) != 0x43) return 0;
    int lo = ByteAt(4), hi = ByteAt(5);
    TextWindow.WordProcessor = true;
    return (lo < 0 ? 0 : lo) | ((hi < 0 ? 0 : hi) << 8);
}

// Puts what byte c (at pos + i) shows on the line, j counting the columns.
// A tab goes to the next stop; in a document, a hard space shows as a
// space, the hyphens as '-', a code with parameters is skipped up to the
// byte that closes it (i is left there) and formatting bytes show nothing.
void TakeTextByte(int c, bool wp, int32_t pos, int32_t& i, int& j, std::string& line) {
    if (c == 0x09) {
        int n = 8 - ((j - 1) % 8);
        line.append(size_t(n), ' ');
        j += n;
    } else if (wp && c == 0xA0) {
        line += ' ';
        j++;
    } else if (wp && (c == 0xA9 || c == 0xAA || c == 0xAB || c == 0xAD || c == 0xAE)) {
        line += '-';
        j++;
    } else if (wp && c >= 0xC0 && c <= 0xEC) {
        ++i;
        while (ByteAt(pos + i) >= 0 && ByteAt(pos + i) != c) ++i;
    } else if (wp && Dropped(uint8_t(c))) {
        // formatting byte without text
    } else {
        line += char(c);
        j++;
    }
}

void ApplyCodes(std::string& line, uint8_t& attr, int width, int16_t& section) {
    attr = uint8_t(ColorRoles.FgBlack + ColorRoles.BgGrey);
    if (size_t k = line.find("^P"); k != std::string::npos) {
        if (section > 0) section--;
        line.erase(k, 2);
    }
    if (size_t k = line.find("^I"); k != std::string::npos) {
        attr = uint8_t(ColorRoles.FgWhite + ColorRoles.BgGreen);
        line.erase(k, 2);
    }
    if (size_t k = line.find("^1"); k != std::string::npos) {
        attr = uint8_t(ColorRoles.FgRed + ColorRoles.BgGrey);
        line.erase(k, 2);
    }
    if (size_t k = line.find("^V"); k != std::string::npos) {
        std::string after = line.substr(k + 2, size_t(width));
        line = line.substr(0, k) + Build().ProductName + " version " + "1.00" + after;
        if (line.size() > 80) line.resize(80);
    }
    if (line.compare(0, 2, "^C") == 0) {
        line = CenterText(line.substr(2, size_t(width)), ' ', width);
        if (line.size() > 80) line.resize(80);
    }
}

}  // namespace

bool IsLineEnd(uint8_t c) {
    return c == 0x01 || c == 0x0A || c == 0x0D || c == 0x0E || c == 0x8A || c == 0x8D || c == 0x8E;
}

void AllocTextWindow(bool newFile) {
    TextWindowBuffer& w = TextWindow;
    if (w.Allocated) return;
    uint32_t avail = MaxAvail();
    uint32_t size = avail > 40000 ? 32767 : avail > 8256 ? avail - 8000 : 256;
    HeapTake(size);
    w.Data.assign(size, 0);
    w.Allocated = true;
    w.Size = uint16_t(size);
    w.FirstOffset = w.LastOffset = kNothingLoaded;
    if (newFile) w.WordProcessor = false;
}

void FreeTextWindow() {
    TextWindowBuffer& w = TextWindow;
    if (!w.Allocated) return;
    HeapGive(w.Size);
    w.Data.clear();
    w.Data.shrink_to_fit();
    w.Allocated = false;
    w.Size = 0;
    w.FirstOffset = w.LastOffset = kNothingLoaded;
}

uint16_t OpenHelpFile(HelpFile& f, const std::string& name) {
    f = HelpFile{};
    uint16_t error = pc::dos::OpenHandle(name, pc::dos::OpenRead, f.Handle);
    f.Open = error == 0;
    return error;
}

void ReadHelpFileSize(HelpFile& f) {
    uint16_t error = pc::dos::HandleSize(f.Handle, f.Size);
    if (error) RaiseRunError(error);
}

void CloseHelpFile(HelpFile& f) {
    if (!f.Open) return;
    f.Open = false;
    uint16_t error = pc::dos::CloseHandle(f.Handle);
    if (error) RaiseRunError(error);
}

void ReadHelpLine(HelpFile& f, int32_t& pos, std::string& line, uint8_t& attr, bool advance,
                  int width, int16_t& section) {
    if (pos > int32_t(f.Size)) return;
    if (!TextWindow.Allocated) AllocTextWindow(false);
    Refill(f, pos);

    // Bytes consumed (32-bit: a document area can start past 65535 bytes of
    // line) and the output length.
    int32_t i = 0;
    int j = 0;
    int spaceJ = 0;
    int32_t spaceI = 0;
    line.clear();

    if (pos == 0) i = DocumentTextStart();
    const bool wp = TextWindow.WordProcessor;

    enum { AtEnd, AtLineEnd, AtWidth } stop;
    for (;;) {
        int c = ByteAt(pos + i);
        if (c < 0) {
            stop = AtEnd;
            break;
        }
        if (IsLineEnd(uint8_t(c))) {
            stop = AtLineEnd;
            break;
        }
        if (j >= width) {
            stop = AtWidth;
            break;
        }
        if (c == ' ') {
            spaceJ = j;
            spaceI = i;
        }
        TakeTextByte(c, wp, pos, i, j, line);
        ++i;
    }

    if (stop == AtWidth && spaceJ > width / 2) {
        j = spaceJ + 1;
        i = spaceI + 1;
    }
    line.resize(size_t(j));
    if (line.size() > 255) line.resize(255);

    if (ByteAt(pos + i) == 0x0D && ByteAt(pos + i + 1) == 0x0A) ++i;
    if (int c = ByteAt(pos + i); c >= 0 && IsLineEnd(uint8_t(c))) ++i;

    if (advance) pos += i;
    ApplyCodes(line, attr, width, section);
}

}  // namespace helpfront
