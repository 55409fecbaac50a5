/*
 * Reads settings from environment variables, checks them and documents them, all from one table of
 * rows. At program start RefuseBadValues runs each entry's check, which leads to Good on its row,
 * and prints the first refusal. The reader functions at the end look the variable up again on each
 * call, so nothing read is cached. Values with a shape of their own go through the same parser for
 * the check and for the reading, so both agree on what is allowed.
 */
#include "platform/pc/settings.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/pc/program_name.h"
#include "platform/pc/shell_record.h"

namespace pc::settings {

namespace {

// The value of a variable, or nullptr when it is unset or empty.
const char* Raw(const char* name) {
    // The pointer leads into the environment itself, so it must be used or copied before anything
    // changes the variable.
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// ---------------------------------------------------------------- parsers
// Each takes a non-empty value; false when it is not one of those allowed.

bool ParseNumber(const std::string& v, int base, long low, long high, long& out) {
    // strtol reports overflow only through errno and leaves an old error standing, so errno is
    // cleared first. The end pointer must have moved and must stand on the final NUL: "" and "12x"
    // both fail. out is written only on success, so a caller's default survives a bad value.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, base);
    if (errno != 0 || end == v.c_str() || *end != 0 || n < low || n > high) return false;
    out = n;
    return true;
}

bool ParseTime(const std::string& v, uint32_t& ms) {
    int h, m, s;
    // A fourth conversion catches trailing text: "12:00:00x" converts four items instead of three
    // and is refused. The largest time, 23:59:59, gives 86399 * 1000 = 86399000, which fits an
    // int.
    char tail;
    if (std::sscanf(v.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3 || h < 0 || h > 23 || m < 0 ||
        m > 59 || s < 0 || s > 59)
        return false;
    ms = uint32_t(((h * 60 + m) * 60 + s) * 1000);
    return true;
}

bool ParseDate(const std::string& v, int& year, int& month, int& day) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y, m, d;
    char tail;
    // The month is tested before the day because it indexes the table; the order of the tests
    // keeps m - 1 within 0 to 11.
    if (std::sscanf(v.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || y < 1980 || y > 2099 ||
        m < 1 || m > 12 || d < 1 || d > days[m - 1])
        return false;
    // Nothing is written before the whole date has passed, and StartDate relies on that to keep
    // its default.
    year = y;
    month = m;
    day = d;
    return true;
}

bool ParseRows(const std::string& v, int& rows) {
    long n = 0;
    // The bounds only narrow the range, and the three allowed numbers are tested after it. Whether
    // 43 or 50 passes depends on a second variable, ZINE_ADAPTER: the same "43" is good with vga
    // and refused with cga.
    if (!ParseNumber(v, 10, 25, 50, n) || (n != 25 && n != 43 && n != 50)) return false;
    Adapter a = DisplayAdapter();
    if (n != 25 && a != Adapter::Ega && a != Adapter::Vga) return false;
    rows = int(n);
    return true;
}

bool ParseScreen(const std::string& v, int& width, int& height) {
    int w, h;
    char tail;
    if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
        h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

// OP:ERROR[:GOOD], OP one of the handle calls.
bool ParseDosFault(const std::string& v, DosFault& out) {
    // The index of a name here is cast to dos::FileOp, so the names must stand in the order of
    // that enum, and the loop bound below must match their number.
    static const char* const kOps[] = {"open",     "read", "write", "seek",
                                       "position", "size", "close"};
    size_t first = v.find(':');
    if (first == std::string::npos) return false;
    // "read:154:2" splits at positions 4 and 8 into "read", "154" and "2"; "read:154" has no
    // second colon and leaves the count at 0. An empty last part, or a further colon in it, fails
    // as a number.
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

// ---------------------------------------------------------------- the rows
// Each setting is one row: its kind and, by kind, its bounds, its words and
// its default. What a value must be, the check, the reader's answer and the
// documentation are all made from the row; only a value with a shape of its
// own (a time, a date, rows, a size, a DOS fault) has a parser of its own.
enum class Kind {
    Text,    // any value: a file or folder name
    Flag,    // 0 or 1
    Number,  // a whole number within bounds
    Words,   // one of a few words
    Shaped,  // its own parser
};

struct Row {
    const char* name;
    Kind kind;
    const char* programs;
    const char* description;
    // Number: what it is, its bounds and base (0: decimal, or hexadecimal
    // after 0x, as the bounds are then written), and one more value allowed
    // below them (a stand-in for "as many as there are").
    const char* noun = "a whole number";
    long low = 0, high = 0;
    int base = 10;
    bool hasExtra = false;
    long extra = 0;
    // Words: those allowed, and older names that stand for one of them.
    std::vector<const char*> words = {};
    std::vector<std::pair<const char*, const char*>> aliases = {};
    bool anyCase = false;
    // Flag, Number, Words (an index of `words`): the default.
    long byDefault = 0;
    // What the default is, when it is more than its value (Text, Shaped:
    // all of it), and a note after the value.
    const char* defaultText = nullptr;
    const char* defaultNote = nullptr;
    // Text and Shaped: what a value must be; Shaped: its check.
    const char* mustBe = nullptr;
    // Good calls this without a null test, so a Shaped row must set it. In the same way MustBe
    // makes a string of mustBe for Text and Shaped rows, which therefore cannot leave it out.
    bool (*good)(const std::string& value) = nullptr;
};

// This and the next four functions run a parser into variables that are thrown away, which gives
// the table checks of one common signature.
bool GoodTime(const std::string& v) {
    uint32_t ms;
    return ParseTime(v, ms);
}
bool GoodDate(const std::string& v) {
    int y, m, d;
    return ParseDate(v, y, m, d);
}
bool GoodRows(const std::string& v) {
    int r;
    return ParseRows(v, r);
}
bool GoodDosFault(const std::string& v) {
    DosFault f;
    return ParseDosFault(v, f);
}
bool GoodScreen(const std::string& v) {
    int w, h;
    return ParseScreen(v, w, h);
}

const char* const kAll = "all";
const char* const kHelp = "whirlhlp, lenshelp";

// The order of the rows is the order in which bad values are reported and in which the
// documentation lists them. Designated initializers must follow the order of the members of Row,
// and those left out keep the defaults given there. The vector is filled during static
// initialization, so a reader that looks up a row must not be called from another file's static
// initializer.
const std::vector<Row> kRows = {
    {.name = "ZINE_FRONTEND",
     .kind = Kind::Words,
     .programs = kAll,
     .description = "the front end: window (pyrocat, whirl), terminal (whirlhlp, lenshelp, "
                    "lens) or headless (no screen: an automation script plays the user); a "
                    "program refuses one it cannot use; sdl is an older name for window",
     .words = {"window", "terminal", "headless"},
     .aliases = {{"sdl", "window"}},
     .defaultText = "pyrocat and whirl: window when a display is there; whirlhlp, lenshelp "
                    "and lens: terminal"},
    {.name = "ZINE_SCRIPT",
     .kind = Kind::Text,
     .programs = kAll,
     .description = "the automation script of a headless run",
     .defaultText = "none (pyrocat and whirl will not run headless without one)",
     .mustBe = "a file name"},
    {.name = "ZINE_TIME",
     .kind = Kind::Shaped,
     .programs = kAll,
     .description = "the time of day the virtual clock of a headless run starts at",
     .defaultText = "12:00:00",
     .mustBe = "HH:MM:SS",
     .good = GoodTime},
    {.name = "ZINE_DATE",
     .kind = Kind::Shaped,
     .programs = kAll,
     .description = "the date the virtual clock of a headless run starts at",
     .defaultText = "1993-12-20",
     .mustBe = "YYYY-MM-DD from 1980 to 2099",
     .good = GoodDate},
    {.name = "ZINE_SHOT_ZOOM",
     .kind = Kind::Number,
     .programs = "pyrocat, whirl",
     .description = "the scale of the PNG screen dumps of a headless run",
     .low = 1,
     .high = 8,
     .byDefault = 1},
    {.name = "ZINE_LPT1",
     .kind = Kind::Text,
     .programs = "pyrocat, whirlhlp, lenshelp",
     .description = "where printer output (LPT1) goes; a file is appended to",
     .defaultText = "lpt1.prn in the current folder; installed, in the user's folder "
                    "($XDG_DATA_HOME/zinewerks)",
     .mustBe = "a file or named pipe"},
    {.name = "ZINE_WINDIR",
     .kind = Kind::Text,
     .programs = "whirl",
     .description = "the folder that plays the Windows directory; it holds control.ini",
     .defaultText = "$XDG_CONFIG_HOME/zinewerks/windows, else ~/.config/zinewerks/windows "
                    "(made when missing)",
     .mustBe = "a folder"},
    {.name = "LENS_IMAGE",
     .kind = Kind::Text,
     .programs = "lens",
     .description = "the recorded machine that lens reports on (docs/machine-image.md)",
     .defaultText = "the built-in default machine",
     .mustBe = "a machine image file"},
    {.name = "ZINE_ADAPTER",
     .kind = Kind::Words,
     .programs = "pyrocat, whirlhlp, lenshelp",
     .description = "the display adapter of the virtual PC, which the graphics library and "
                    "the video BIOS answer for",
     .words = {AdapterName(Adapter::Mda), AdapterName(Adapter::Cga), AdapterName(Adapter::Mcga),
               AdapterName(Adapter::Ega), AdapterName(Adapter::Vga)},
     .anyCase = true,
     .byDefault = 4},
    {.name = "ZINE_ROWS",
     .kind = Kind::Shaped,
     .programs = kHelp,
     .description = "the text rows of the start mode",
     .defaultText = "25",
     .mustBe = "25, 43 or 50 (43 and 50 with ZINE_ADAPTER ega or vga)",
     .good = GoodRows},
    {.name = "ZINE_VIDEO_MODE",
     .kind = Kind::Number,
     .programs = kHelp,
     .description = "the video mode the machine is in when the program starts (decimal, or "
                    "hexadecimal after 0x)",
     .noun = "a BIOS video mode",
     .low = 0,
     .high = 0x13,
     .base = 0,
     .byDefault = -1,
     .defaultText = "the adapter's text mode (7 on mda, else 3)"},
    {.name = "ZINE_DOS_FAULT",
     .kind = Kind::Shaped,
     .programs = kHelp,
     .description = "the DOS file call OP fails with ERROR after GOOD good calls, once, so the "
                    "error paths can be seen (read:154 shows the error report)",
     .defaultText = "no fault",
     .mustBe = "OP:ERROR or OP:ERROR:GOOD, OP one of open, read, write, seek, position, size, "
               "close, ERROR from 1 to 65535, GOOD from 0",
     .good = GoodDosFault},
    {.name = "ZINE_CONSOLE",
     .kind = Kind::Flag,
     .programs = "lens",
     .description = "1: a headless run has a console on standard output, so the report pauses "
                    "as on a screen"},
    {.name = shellrec::kEnvName,
     .kind = Kind::Text,
     .programs = "pyrocat, whirlhlp, lenshelp",
     .description = "the menu shell's record file; zineshell sets it for the programs it starts",
     .defaultText = "none: no menu shell",
     .mustBe = "a file name"},
    {.name = "ZINE_TIMER_MS",
     .kind = Kind::Number,
     .programs = "whirl",
     .description = "the resolution of the system timer in ms: how often the saver's timer "
                    "comes; the curves keep their pace of one batch per 55 ms",
     .low = 1,
     .high = 1000,
     .byDefault = 55},
    {.name = "ZINE_NUMCOLORS",
     .kind = Kind::Number,
     .programs = "whirl",
     .description = "the number of colours the display reports; below 16 every curve is white",
     .low = 2,
     .high = 256,
     .hasExtra = true,
     .extra = -1,
     .byDefault = -1,
     .defaultNote = "more colours than a palette holds"},
    {.name = "ZINE_WINDOWED",
     .kind = Kind::Flag,
     .programs = "whirl",
     .description = "1: the desktop in a 640x480 window instead of full screen"},
    {.name = "ZINE_SCREEN",
     .kind = Kind::Shaped,
     .programs = "whirl",
     .description = "the size of the Windows desktop",
     .defaultText = "the display's size; 640x480 headless",
     .mustBe = "WxH, each from 64 to 8192",
     .good = GoodScreen},
    {.name = "ZINE_FONT",
     .kind = Kind::Text,
     .programs = "whirl",
     .description = "the font of the dialogs",
     .defaultText = "Liberation Sans",
     .mustBe = "a TrueType (.ttf) file"},
};

const Row& RowOf(const char* name) {
    for (const Row& r : kRows)
        if (std::strcmp(r.name, name) == 0) return r;
    std::abort();  // a reader names a setting the table lacks
}

// "a, b or c".
std::string Listed(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        // Three words become "a, b or c": the last one is joined by " or ", those between by a
        // comma, and the first has nothing before it. An empty list gives "".
        if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
        out += words[i];
    }
    return out;
}

std::string Bound(const Row& r, long n) {
    // Below 10 a number looks the same in both bases, so it stays decimal: the range of
    // ZINE_VIDEO_MODE reads "from 0 to 0x13".
    if (r.base == 0 && n >= 10) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%lX", n);
        return hex;
    }
    return std::to_string(n);
}

std::string MustBe(const Row& r) {
    switch (r.kind) {
        case Kind::Flag:
            return "0 or 1";
        case Kind::Number:
            // For ZINE_NUMCOLORS this makes "-1 or a whole number from 2 to 256".
            return (r.hasExtra ? std::to_string(r.extra) + " or " : std::string()) + r.noun +
                   " from " + Bound(r, r.low) + " to " + Bound(r, r.high);
        case Kind::Words:
            return Listed(std::vector<std::string>(r.words.begin(), r.words.end()));
        default:
            return r.mustBe;
    }
}

std::string DefaultOf(const Row& r) {
    // defaultText replaces the whole answer, which keeps the -1 of ZINE_VIDEO_MODE out of the
    // documentation. Without it the text is built from byDefault, as in "-1 (more colours than a
    // palette holds)" for ZINE_NUMCOLORS.
    if (r.defaultText) return r.defaultText;
    std::string value =
        r.kind == Kind::Words ? r.words[size_t(r.byDefault)] : std::to_string(r.byDefault);
    return r.defaultNote ? value + " (" + r.defaultNote + ")" : value;
}

bool SameWord(const std::string& v, const char* word, bool anyCase) {
    if (!anyCase) return v == word;
    // The lengths are compared first because strncasecmp looks at v.size() characters only:
    // without that test "v" would pass for "vga".
    return v.size() == std::strlen(word) && strncasecmp(v.c_str(), word, v.size()) == 0;
}

// The index in `words` of a (non-empty) value, after its aliases; -1 for
// none.
long WordIndex(const Row& r, const std::string& v) {
    // An alias is swapped for its word before the search, so "sdl" becomes "window" and gives
    // index 0. The loop compares the original value, not the replaced one, so an alias cannot lead
    // to another alias.
    std::string word = v;
    for (const auto& [alias, stands] : r.aliases)
        if (SameWord(v, alias, r.anyCase)) word = stands;
    for (size_t i = 0; i < r.words.size(); ++i)
        if (SameWord(word, r.words[i], r.anyCase)) return long(i);
    return -1;
}

bool ParseRowNumber(const Row& r, const std::string& v, long& out) {
    long n = 0;
    // The range is first widened down to the extra value, and the gap this opens is closed by the
    // next test. With extra -1 and low 2, the numbers -1, 0 and 1 all pass here, then 0 and 1 are
    // refused. In a row without an extra value the second test never refuses anything.
    if (!ParseNumber(v, r.base, r.hasExtra ? std::min(r.extra, r.low) : r.low, r.high, n))
        return false;
    if (n < r.low && n != r.extra) return false;
    out = n;
    return true;
}

bool Good(const Row& r, const std::string& v) {
    long n = 0;
    switch (r.kind) {
        // A name is accepted as it is; whether the file or folder exists is not looked at here.
        case Kind::Text:
            return true;
        case Kind::Flag:
            return v == "0" || v == "1";
        case Kind::Number:
            return ParseRowNumber(r, v, n);
        case Kind::Words:
            return WordIndex(r, v) >= 0;
        case Kind::Shaped:
            return r.good(v);
    }
    return false;
}

// The public table, made once from the rows (the texts live as long as the
// process).
const std::vector<Setting>& MadeTable() {
    static const std::vector<Setting> table = [] {
        // A deque leaves its elements where they are when it grows at the end, so the c_str()
        // pointers taken below stay valid. A vector would move the strings, and a short text may
        // be stored inside the string object itself.
        static std::deque<std::string> texts;
        std::vector<Setting> out;
        for (const Row& r : kRows) {
            texts.push_back(MustBe(r));
            const char* mustBe = texts.back().c_str();
            texts.push_back(DefaultOf(r));
            const char* byDefault = texts.back().c_str();
            // The check refers to the row instead of copying it, so kRows must not be changed once
            // this table is made.
            out.push_back({r.name, mustBe, byDefault, r.programs, r.description,
                           [&r](const std::string& v) { return Good(r, v); }});
        }
        return out;
    }();
    return table;
}

// Returns null for an unknown name, where RowOf ends the process.
const Setting* Find(const char* name) {
    for (const Setting& s : MadeTable())
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// The refusal stays one line: a control character of the value shows as '?'.
std::string Refusal(const char* name, const std::string& mustBe, std::string value) {
    // The cast matters where char is signed: bytes from 80h up would otherwise count as below 20h,
    // and the letters of a UTF-8 value would turn into question marks.
    for (char& c : value)
        if (uint8_t(c) < 0x20 || c == 0x7F) c = '?';
    return std::string(name) + " must be " + mustBe + ", not \"" + value + "\"";
}

}  // namespace

const std::vector<Setting>& Table() {
    return MadeTable();
}

std::string Complaint(const char* name) {
    const Setting* s = Find(name);
    const char* v = Raw(name);
    // An unknown name, an unset or empty variable and a good value all give the same empty answer.
    if (!s || !v || s->good(v)) return "";
    return Refusal(s->name, s->mustBe, v);
}

std::string FirstComplaint() {
    // Every row is checked, whichever program is running: a bad ZINE_SCREEN stops lens too,
    // although only whirl uses it.
    for (const Setting& s : MadeTable()) {
        std::string c = Complaint(s.name);
        if (!c.empty()) return c;
    }
    return "";
}

std::string FrontEndComplaint(const std::vector<std::string>& usable) {
    const std::string name = FrontEndName();
    // An unset variable has nothing to refuse, and an empty list means that the caller sets no
    // limit.
    if (name.empty() || usable.empty()) return "";
    for (const std::string& u : usable)
        if (u == name) return "";
    // The raw value is quoted, not the name it was resolved to, so a user who typed "sdl" sees
    // "sdl" in the message. It cannot be null here, since FrontEndName returned a name.
    return Refusal("ZINE_FRONTEND", Listed(usable), Raw("ZINE_FRONTEND"));
}

bool RefuseBadValues(const char* argv0, const std::vector<std::string>& frontEnds) {
    // The name comes first because Complain puts it before the message.
    SetProgramName(argv0);
    std::string complaint = FirstComplaint();
    // Asked only when all values are good in themselves: FrontEndName turns a word it does not
    // know into the row's default, "window", and the front end would then be judged by a word the
    // user never wrote.
    if (complaint.empty()) complaint = FrontEndComplaint(frontEnds);
    if (complaint.empty()) return true;
    Complain(complaint);
    // The process is not ended here; the caller has to act on false.
    return false;
}

std::string Markdown() {
    std::string out;
    out += "# Settings\n\n";
    out += "The programs read their settings from environment variables. A variable that is\n";
    out += "unset or empty has its default. A value that is not allowed stops any program before\n";
    out += "it starts, with one line on standard error and exit status 2:\n\n";
    // The sample line is built by the same Refusal as a real one, so the two cannot drift apart.
    // The result of Find is used without a null test, so the ZINE_ROWS row must stay in the table.
    out += "    whirlhlp: " + Refusal("ZINE_ROWS", Find("ZINE_ROWS")->mustBe, "30") + "\n\n";
    out += "The same holds for a front end the program cannot use (`ZINE_FRONTEND=terminal\n";
    out += "pyrocat`).\n\n";
    out += "This file is made from the table in `platform/pc/settings.cpp` by\n";
    out += "`tools/settings-doc.sh`; a test fails when the two differ.\n\n";
    out += "| Variable | Programs | Value | Default | What it does |\n";
    out += "|---|---|---|---|---|\n";
    for (const Setting& s : MadeTable()) {
        // The texts go into the table cells unescaped, so a vertical bar in a row's text would
        // split its cell.
        out += std::string("| `") + s.name + "` | " + s.programs + " | " + s.mustBe + " | " +
               s.byDefault + " | " + s.description + " |\n";
    }
    return out;
}

// ---------------------------------------------------------------- readers
namespace {

std::string Text(const char* name) {
    const char* v = Raw(name);
    return v ? v : "";
}

// A Number, Flag or Words row's value: the number, the flag, the index of
// the word; the default when unset or bad.
long Value(const char* name) {
    const Row& r = RowOf(name);
    const char* v = Raw(name);
    long n = r.byDefault;
    // Good runs the same parsers as the switch below, so past this line the number parses and the
    // word has an index of 0 or more.
    if (!v || !Good(r, v)) return n;
    switch (r.kind) {
        case Kind::Flag:
            return v[0] == '1';
        case Kind::Number:
            ParseRowNumber(r, v, n);
            return n;
        case Kind::Words:
            return WordIndex(r, v);
        // Text and Shaped rows have no number to give and end here with byDefault; their readers
        // use Text or a parser instead.
        default:
            return n;
    }
}

}  // namespace

std::string FrontEndName() {
    // The unset case is answered before Value, which would give index 0 and so "window"; callers
    // can thus tell no choice from that one.
    if (!Raw("ZINE_FRONTEND")) return "";
    return RowOf("ZINE_FRONTEND").words[size_t(Value("ZINE_FRONTEND"))];
}

std::string ScriptPath() {
    return Text("ZINE_SCRIPT");
}

uint32_t StartTimeOfDayMs() {
    uint32_t ms = 12u * 3600u * 1000u;
    const char* v = Raw("ZINE_TIME");
    // The default is noon, 43200000 ms after midnight.
    if (v && !ParseTime(v, ms)) ms = 12u * 3600u * 1000u;
    return ms;
}

void StartDate(int& year, int& month, int& day) {
    year = 1993;
    month = 12;
    day = 20;
    // The result can be ignored: a date that fails leaves the three values set above as they are.
    if (const char* v = Raw("ZINE_DATE")) ParseDate(v, year, month, day);
}

int ShotZoom() {
    return int(Value("ZINE_SHOT_ZOOM"));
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

Adapter DisplayAdapter() {
    Adapter a = Adapter::Vga;
    // The word is parsed back into the enum, so the order of the row's words need not match the
    // enum's. Its byDefault of 4 must still be the index of the default adapter's word. Since the
    // word comes from the table, the case the user typed plays no part.
    ParseAdapter(RowOf("ZINE_ADAPTER").words[size_t(Value("ZINE_ADAPTER"))], a);
    return a;
}

int TextRows() {
    int rows = 25;
    const char* v = Raw("ZINE_ROWS");
    // ParseRows asks for the adapter as well, so "50" on cga gives 25 here.
    if (v && !ParseRows(v, rows)) rows = 25;
    return rows;
}

int StartVideoMode() {
    // With the variable unset this is -1, which lies outside the allowed modes 0 to 13h and so
    // cannot be mistaken for a chosen one.
    return int(Value("ZINE_VIDEO_MODE"));
}

DosFault StagedDosFault() {
    DosFault f;
    const char* v = Raw("ZINE_DOS_FAULT");
    if (v && !ParseDosFault(v, f)) f = DosFault{};
    return f;
}

bool HeadlessConsole() {
    return Value("ZINE_CONSOLE") != 0;
}

std::string ShellRecordPath() {
    return Text(shellrec::kEnvName);
}

uint32_t TimerMs() {
    return uint32_t(Value("ZINE_TIMER_MS"));
}

int NumColors() {
    // -1 is both the default and a value the user may set, so the two cases look alike to the
    // caller.
    return int(Value("ZINE_NUMCOLORS"));
}

bool Windowed() {
    return Value("ZINE_WINDOWED") != 0;
}

bool ScreenSize(int& width, int& height) {
    const char* v = Raw("ZINE_SCREEN");
    // On false, width and height keep what the caller put there, so it can fill in its own size
    // beforehand.
    return v && ParseScreen(v, width, height);
}

std::string DialogFontPath() {
    return Text("ZINE_FONT");
}

}  // namespace pc::settings
