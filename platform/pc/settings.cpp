/*
 * Checks the environment variables that configure the programs and turns them into typed values.
 * The same parsers serve the checks named in the settings table and the readers at the end, so
 * both agree on what is allowed. RefuseBadValues walks the table through FirstComplaint and
 * Complaint and ends the process at the first bad value, while Markdown prints that table as
 * documentation. Nothing is cached: each lookup goes back to getenv, and a reader that parses
 * falls back to its default when the value is bad. The check of ZINE_ROWS also reads ZINE_ADAPTER,
 * so those two variables are judged together.
 */
#include "platform/pc/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/shell_record.h"

namespace pc::settings {

namespace {

// The value of a variable, or nullptr when it is unset or empty.
const char* Raw(const char* name) {
    // The pointer is getenv's own storage, so callers parse or copy it at once rather than keep it
    // across a change of the environment.
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// ---------------------------------------------------------------- parsers
// Each takes a non-empty value; false when it is not one of those allowed.

bool ParseNumber(const std::string& v, int base, long low, long high, long& out) {
    // strtol sets errno on overflow but never clears it, so an older error left there would refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, base);
    // An end still at the start means no digits were read, and anything left at the end means
    // trailing text: "12x" stops at the x and is refused. The output is written only after all the
    // tests pass, so a failed parse leaves the caller's value alone.
    if (errno != 0 || end == v.c_str() || *end != 0 || n < low || n > high) return false;
    out = n;
    return true;
}

bool ParseFrontEnd(const std::string& v) {
    return v == "sdl" || v == "terminal" || v == "headless";
}

bool ParseFlag(const std::string& v, bool& out) {
    if (v != "0" && v != "1") return false;
    out = v == "1";
    return true;
}

bool ParseTime(const std::string& v, uint32_t& ms) {
    int h, m, s;
    char tail;
    // The %c matches only when something follows the seconds, so a clean value converts exactly
    // three items and "12:30:05x" converts four and is refused. The count is tested first because
    // the numbers are not set when fewer items convert.
    if (std::sscanf(v.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3 || h < 0 || h > 23 || m < 0 ||
        m > 59 || s < 0 || s > 59)
        return false;
    // "12:30:05" gives 45005 seconds, so 45005000 ms. The largest value, 23:59:59, gives 86399000,
    // which still fits an int before the cast.
    ms = uint32_t(((h * 60 + m) * 60 + s) * 1000);
    return true;
}

bool ParseDate(const std::string& v, int& year, int& month, int& day) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y, m, d;
    char tail;
    // The month's range must be tested before days[m - 1] is read, or a month of 0 or 13 would
    // index outside the table. As in ParseTime, the extra %c catches trailing text.
    if (std::sscanf(v.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || y < 1980 || y > 2099 ||
        m < 1 || m > 12 || d < 1 || d > days[m - 1])
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

bool ParseRows(const std::string& v, int& rows) {
    long n = 0;
    if (!ParseNumber(v, 10, 25, 50, n) || (n != 25 && n != 43 && n != 50)) return false;
    // Whether 43 or 50 rows are allowed depends on the adapter set at this moment: "43" passes
    // with ega and fails with cga. An unset adapter counts as vga, so "43" alone passes.
    Adapter a = DisplayAdapter();
    if (n != 25 && a != Adapter::Ega && a != Adapter::Vga) return false;
    rows = int(n);
    return true;
}

bool ParseScreen(const std::string& v, int& width, int& height) {
    int w, h;
    char tail;
    // "640x480" converts two items; a third means trailing text. The bounds apply to each side on
    // its own.
    if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
        h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

bool ParseNumColors(const std::string& v, int& colors) {
    long n = 0;
    // The range runs from -1 to 256 without a gap, so 0 and 1 are taken out separately; what
    // remains is -1 and 2 to 256.
    if (!ParseNumber(v, 10, -1, 256, n) || n == 0 || n == 1) return false;
    colors = int(n);
    return true;
}

// OP:ERROR[:GOOD], OP one of the handle calls.
bool ParseDosFault(const std::string& v, DosFault& out) {
    // The position of a name becomes the dos::FileOp value in the cast below, so this list must
    // keep the order of that enum. The loop's bound of 7 is the length of the list and has to
    // change with it.
    static const char* const kOps[] = {"open",     "read", "write", "seek",
                                       "position", "size", "close"};
    // "read:154:3" splits into "read", "154" and "3": the fault is armed with error 154 after 3
    // good calls. With "read:154" there is no second colon and the good count stays 0. An empty
    // part, as in "read:154:", or a further colon is refused by ParseNumber.
    size_t first = v.find(':');
    if (first == std::string::npos) return false;
    size_t second = v.find(':', first + 1);
    std::string op = v.substr(0, first);
    std::string error =
        v.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    long code = 0, good = 0;
    if (!ParseNumber(error, 10, 1, 0xFFFF, code)) return false;
    if (second != std::string::npos && !ParseNumber(v.substr(second + 1), 10, 0, 1000000, good))
        return false;
    for (int i = 0; i < 7; ++i) {
        if (op == kOps[i]) {
            out = {true, dos::FileOp(i), uint16_t(code), int(good)};
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- checks
bool AnyValue(const std::string&) {
    return true;
}
// The Good functions fit the parsers to the one signature that Setting::good takes and drop the
// parsed result.
bool GoodFrontEnd(const std::string& v) {
    return ParseFrontEnd(v);
}
bool GoodFlag(const std::string& v) {
    bool b;
    return ParseFlag(v, b);
}
bool GoodTime(const std::string& v) {
    uint32_t ms;
    return ParseTime(v, ms);
}
bool GoodDate(const std::string& v) {
    int y, m, d;
    return ParseDate(v, y, m, d);
}
// ShotZoom repeats these bounds, so the two must change together; the same holds for GoodVideoMode
// with StartVideoMode and GoodTimer with TimerMs.
bool GoodZoom(const std::string& v) {
    long n;
    return ParseNumber(v, 10, 1, 8, n);
}
bool GoodAdapter(const std::string& v) {
    Adapter a;
    return ParseAdapter(v, a);
}
bool GoodRows(const std::string& v) {
    int r;
    return ParseRows(v, r);
}
// Base 0 lets strtol take the base from the prefix, so "0x13" and "19" name the same mode.
bool GoodVideoMode(const std::string& v) {
    long n;
    return ParseNumber(v, 0, 0, 0x13, n);
}
bool GoodDosFault(const std::string& v) {
    DosFault f;
    return ParseDosFault(v, f);
}
bool GoodTimer(const std::string& v) {
    long n;
    return ParseNumber(v, 10, 1, 1000, n);
}
bool GoodNumColors(const std::string& v) {
    int n;
    return ParseNumColors(v, n);
}
bool GoodScreen(const std::string& v) {
    int w, h;
    return ParseScreen(v, w, h);
}

const char* const kAll = "all";
const char* const kHelp = "whirlhlp, lenshelp";

// The row order decides which bad value is reported first as well as the order of the
// documentation. A new row is checked and documented without further code, but a program sees its
// value only through a reader added below. The texts go into a Markdown table unescaped, so a
// vertical bar in one would split its cell. The vector is filled during static initialization, so
// initializers of globals in other files must not rely on it.
const std::vector<Setting> kTable = {
    {.name = "ZINE_FRONTEND",
     .mustBe = "sdl, terminal or headless",
     .byDefault = "pyrocat and whirl: sdl when a display is there, else headless; "
                  "whirlhlp and lenshelp: terminal; lens: its console",
     .programs = kAll,
     .description = "the front end: a window (sdl), the terminal, or none (headless: an "
                    "automation script plays the user); lens knows headless and its console",
     .good = GoodFrontEnd},
    {.name = "ZINE_SCRIPT",
     .mustBe = "a file name",
     .byDefault = "none (pyrocat will not run headless without one)",
     .programs = kAll,
     .description = "the automation script of a headless run",
     .good = AnyValue},
    {.name = "ZINE_TIME",
     .mustBe = "HH:MM:SS",
     .byDefault = "12:00:00",
     .programs = kAll,
     .description = "the time of day the virtual clock of a headless run starts at",
     .good = GoodTime},
    {.name = "ZINE_DATE",
     .mustBe = "YYYY-MM-DD from 1980 to 2099",
     .byDefault = "1993-12-20",
     .programs = kAll,
     .description = "the date the virtual clock of a headless run starts at",
     .good = GoodDate},
    {.name = "ZINE_SHOT_ZOOM",
     .mustBe = "a whole number from 1 to 8",
     .byDefault = "1",
     .programs = "pyrocat, whirl",
     .description = "the scale of the PNG screen dumps of a headless run",
     .good = GoodZoom},
    {.name = "ZINE_LPT1",
     .mustBe = "a file or named pipe",
     .byDefault = "lpt1.prn in the current folder; installed, in the user's folder "
                  "($XDG_DATA_HOME/zinewerks)",
     .programs = "pyrocat, whirlhlp, lenshelp",
     .description = "where printer output (LPT1) goes; a file is appended to",
     .good = AnyValue},
    {.name = "ZINE_WINDIR",
     .mustBe = "a folder",
     .byDefault = "$XDG_CONFIG_HOME/zinewerks/windows, else ~/.config/zinewerks/windows "
                  "(made when missing)",
     .programs = "whirl",
     .description = "the folder that plays the Windows directory; it holds control.ini",
     .good = AnyValue},
    {.name = "LENS_IMAGE",
     .mustBe = "a machine image file",
     .byDefault = "the built-in default machine",
     .programs = "lens",
     .description = "the recorded machine that lens reports on (docs/machine-image.md)",
     .good = AnyValue},
    {.name = "ZINE_ADAPTER",
     .mustBe = "mda, cga, mcga, ega or vga",
     .byDefault = "vga",
     .programs = "pyrocat, whirlhlp, lenshelp",
     .description = "the display adapter of the virtual PC, which the graphics library and "
                    "the video BIOS answer for",
     .good = GoodAdapter},
    {.name = "ZINE_ROWS",
     .mustBe = "25, 43 or 50 (43 and 50 with ZINE_ADAPTER ega or vga)",
     .byDefault = "25",
     .programs = kHelp,
     .description = "the text rows of the start mode",
     .good = GoodRows},
    {.name = "ZINE_VIDEO_MODE",
     .mustBe = "a BIOS video mode from 0 to 0x13",
     .byDefault = "the adapter's text mode (7 on mda, else 3)",
     .programs = kHelp,
     .description = "the video mode the machine is in when the program starts (decimal, or "
                    "hexadecimal after 0x)",
     .good = GoodVideoMode},
    {.name = "ZINE_DOS_FAULT",
     .mustBe = "OP:ERROR or OP:ERROR:GOOD, OP one of open, read, write, seek, position, size, "
               "close, ERROR from 1 to 65535, GOOD from 0",
     .byDefault = "no fault",
     .programs = kHelp,
     .description = "the DOS file call OP fails with ERROR after GOOD good calls, once, so the "
                    "error paths can be seen (read:154 shows the error report)",
     .good = GoodDosFault},
    {.name = "ZINE_CONSOLE",
     .mustBe = "0 or 1",
     .byDefault = "0",
     .programs = "lens",
     .description = "1: a headless run has a console on standard output, so the report pauses "
                    "as on a screen",
     .good = GoodFlag},
    {.name = shellrec::kEnvName,
     .mustBe = "a file name",
     .byDefault = "none: no menu shell",
     .programs = "pyrocat, whirlhlp, lenshelp",
     .description = "the menu shell's record file; zineshell sets it for the programs it starts",
     .good = AnyValue},
    {.name = "ZINE_TIMER_MS",
     .mustBe = "a whole number from 1 to 1000",
     .byDefault = "55",
     .programs = "whirl",
     .description = "the resolution of the system timer in ms: how often the saver's timer "
                    "comes; the curves keep their pace of one batch per 55 ms",
     .good = GoodTimer},
    {.name = "ZINE_NUMCOLORS",
     .mustBe = "-1 or a whole number from 2 to 256",
     .byDefault = "-1 (more colours than a palette holds)",
     .programs = "whirl",
     .description = "the number of colours the display reports; below 16 every curve is white",
     .good = GoodNumColors},
    {.name = "ZINE_WINDOWED",
     .mustBe = "0 or 1",
     .byDefault = "0",
     .programs = "whirl",
     .description = "1: the desktop in a 640x480 window instead of full screen",
     .good = GoodFlag},
    {.name = "ZINE_SCREEN",
     .mustBe = "WxH, each from 64 to 8192",
     .byDefault = "the display's size; 640x480 headless",
     .programs = "whirl",
     .description = "the size of the Windows desktop",
     .good = GoodScreen},
    {.name = "ZINE_FONT",
     .mustBe = "a TrueType (.ttf) file",
     .byDefault = "Liberation Sans",
     .programs = "whirl",
     .description = "the font of the dialogs",
     .good = AnyValue},
};

// Compares the text, not the pointer, so a name from anywhere works. The pointer returned leads
// into the constant table and stays valid for the run.
const Setting* Find(const char* name) {
    for (const Setting& s : kTable)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// The refusal stays one line: a control character of the value shows as '?'.
std::string Refusal(const Setting& s, std::string value) {
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from counting as negative
    // where char is signed and being replaced too. The value is taken as a copy, so the caller's
    // text stays as it was.
    for (char& c : value)
        if (uint8_t(c) < 0x20 || c == 0x7F) c = '?';
    return std::string(s.name) + " must be " + s.mustBe + ", not \"" + value + "\"";
}

}  // namespace

const std::vector<Setting>& Table() {
    return kTable;
}

// A name that is not in the table also gives "". The null test has to come before the call of
// good, which builds a std::string from the pointer.
std::string Complaint(const char* name) {
    const Setting* s = Find(name);
    const char* v = Raw(name);
    if (!s || !v || s->good(v)) return "";
    return Refusal(*s, v);
}

// Stops at the first complaint, so with two bad values the user learns of the second only after
// mending the first.
std::string FirstComplaint() {
    for (const Setting& s : kTable) {
        std::string c = Complaint(s.name);
        if (!c.empty()) return c;
    }
    return "";
}

void RefuseBadValues(const char* argv0) {
    std::string complaint = FirstComplaint();
    if (complaint.empty()) return;
    std::string program = argv0 ? argv0 : "";
    // "/usr/bin/whirl" becomes "whirl"; a name without a slash stays whole, and a null argv0
    // leaves the name empty.
    if (size_t slash = program.rfind('/'); slash != std::string::npos) program.erase(0, slash + 1);
    std::fprintf(stderr, "%s: %s\n", program.c_str(), complaint.c_str());
    std::exit(2);
}

std::string Markdown() {
    std::string out;
    out += "# Settings\n\n";
    out += "The programs read their settings from environment variables. A variable that is\n";
    out += "unset or empty has its default. A value that is not allowed stops any program before\n";
    out += "it starts, with one line on standard error and exit status 2:\n\n";
    // The sample refusal is built from the table row and a fixed "30", not from the environment,
    // so the text comes out the same on every run. The row is used without a null test, so
    // ZINE_ROWS must stay in the table.
    out += "    whirlhlp: " + Refusal(*Find("ZINE_ROWS"), "30") + "\n\n";
    out += "This file is made from the table in `platform/pc/settings.cpp` by\n";
    out += "`tools/settings-doc.sh`; a test fails when the two differ.\n\n";
    out += "| Variable | Programs | Value | Default | What it does |\n";
    out += "|---|---|---|---|---|\n";
    for (const Setting& s : kTable) {
        out += std::string("| `") + s.name + "` | " + s.programs + " | " + s.mustBe + " | " +
               s.byDefault + " | " + s.description + " |\n";
    }
    return out;
}

// ---------------------------------------------------------------- readers
namespace {

// Returns a copy, so the result outlives later changes to the environment.
std::string Text(const char* name) {
    const char* v = Raw(name);
    return v ? v : "";
}

// The default is not held to the range, which lets a caller pass one outside it as a mark for "not
// set".
long Number(const char* name, int base, long low, long high, long byDefault) {
    long n = byDefault;
    const char* v = Raw(name);
    if (v && !ParseNumber(v, base, low, high, n)) n = byDefault;
    return n;
}

bool Flag(const char* name) {
    bool on = false;
    const char* v = Raw(name);
    if (v && !ParseFlag(v, on)) on = false;
    return on;
}

}  // namespace

// A bad name and an unset one both come back as "", so the caller cannot tell them apart.
std::string FrontEndName() {
    std::string v = Text("ZINE_FRONTEND");
    return v.empty() || ParseFrontEnd(v) ? v : "";
}

std::string ScriptPath() {
    return Text("ZINE_SCRIPT");
}

uint32_t StartTimeOfDayMs() {
    // Noon, 43200000 ms after midnight.
    uint32_t ms = 12u * 3600u * 1000u;
    const char* v = Raw("ZINE_TIME");
    if (v && !ParseTime(v, ms)) ms = 12u * 3600u * 1000u;
    return ms;
}

void StartDate(int& year, int& month, int& day) {
    year = 1993;
    month = 12;
    day = 20;
    // The result can be ignored because ParseDate writes all three parts or none, so a bad value
    // leaves the default date whole.
    if (const char* v = Raw("ZINE_DATE")) ParseDate(v, year, month, day);
}

int ShotZoom() {
    return int(Number("ZINE_SHOT_ZOOM", 10, 1, 8, 1));
}

std::string PrinterPath() {
    return Text("ZINE_LPT1");
}

std::string WindowsDirectory() {
    return Text("ZINE_WINDIR");
}

std::string MachineImagePath() {
    return Text("LENS_IMAGE");
}

// ParseRows calls this while it judges ZINE_ROWS, so it must not consult the rows in turn, or the
// two would call each other without end. The default is set again after a failed parse, so the
// answer does not hang on what ParseAdapter leaves behind.
Adapter DisplayAdapter() {
    Adapter a = Adapter::Vga;
    const char* v = Raw("ZINE_ADAPTER");
    if (v && !ParseAdapter(v, a)) a = Adapter::Vga;
    return a;
}

// The adapter counts here too: "50" gives 50 rows on vga but falls back to 25 on mda.
int TextRows() {
    int rows = 25;
    const char* v = Raw("ZINE_ROWS");
    if (v && !ParseRows(v, rows)) rows = 25;
    return rows;
}

int StartVideoMode() {
    // -1 lies outside the allowed 0 to 0x13, so it cannot be mistaken for a mode the user chose.
    return int(Number("ZINE_VIDEO_MODE", 0, 0, 0x13, -1));
}

DosFault StagedDosFault() {
    DosFault f;
    const char* v = Raw("ZINE_DOS_FAULT");
    // A bad value gives a fresh DosFault, which is not armed, so no call is made to fail.
    if (v && !ParseDosFault(v, f)) f = DosFault{};
    return f;
}

bool HeadlessConsole() {
    return Flag("ZINE_CONSOLE");
}

std::string ShellRecordPath() {
    return Text(shellrec::kEnvName);
}

uint32_t TimerMs() {
    // Both the range and the default are positive, so the cast to unsigned cannot wrap.
    return uint32_t(Number("ZINE_TIMER_MS", 10, 1, 1000, 55));
}

int NumColors() {
    int n = -1;
    const char* v = Raw("ZINE_NUMCOLORS");
    if (v && !ParseNumColors(v, n)) n = -1;
    return n;
}

bool Windowed() {
    return Flag("ZINE_WINDOWED");
}

// When this returns false, for a bad value as well as an unset one, width and height keep what the
// caller put there.
bool ScreenSize(int& width, int& height) {
    const char* v = Raw("ZINE_SCREEN");
    return v && ParseScreen(v, width, height);
}

std::string DialogFontPath() {
    return Text("ZINE_FONT");
}

}  // namespace pc::settings
