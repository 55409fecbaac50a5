#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/front/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/front/common/cp437.h"
#include "platform/front/common/escape_keys.h"
#include "platform/front/terminal/speaker_audio.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/program_name.h"
#include "platform/pc/screen.h"

namespace front {

namespace {

// ------------------------------------------------ restoring on every way out
// What a signal handler may use: the tty's descriptor, its settings from
// before curses, and the bytes that take the terminal out of curses' modes.
int ttyFd = -1;
FILE* ttyFile = nullptr;
SCREEN* cursesScreen = nullptr;
struct termios savedTermios;
bool haveTermios = false;
char resetBytes[256];
size_t resetLength = 0;
bool cursesActive = false;
TerminalFront* liveFront = nullptr;

// The terminal type taken when TERM is unset or not known here.
const char* const kPlainTerminal = "vt100";

void AppendReset(const char* cap) {
    char* s = tigetstr(const_cast<char*>(cap));
    if (!s || s == reinterpret_cast<char*>(-1)) return;
    size_t n = std::strlen(s);
    if (resetLength + n >= sizeof resetBytes) return;
    // resetBytes is bytes with their length, written whole; never a C string.
    std::memcpy(resetBytes + resetLength, s, n);  // NOLINT(bugprone-not-null-terminated-result)
    resetLength += n;
}

void OnFatalSignal(int sig) {
    if (cursesActive && ttyFd >= 0) {
        if (resetLength) {
            ssize_t ignored = ::write(ttyFd, resetBytes, resetLength);
            (void)ignored;
        }
        if (haveTermios) tcsetattr(ttyFd, TCSANOW, &savedTermios);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallSignalHandlers() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction sa {};
        sa.sa_handler = OnFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        sigaction(sig, &sa, nullptr);
    }
}

void AtExit() {
    if (liveFront) liveFront->Shutdown();
}

// Curses wants a UTF-8 locale to draw the PC's characters; when the user's
// locale is not one, take a UTF-8 locale for the character type only.
void ChooseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    const char* cs = nl_langinfo(CODESET);
    if (cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0)) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_GB.UTF-8"})
        if (std::setlocale(LC_CTYPE, name)) return;
}

// ------------------------------------------------ colours
// PC colour numbers (blue is 1, red 4) to curses' (red is 1, blue 4).
const short kCursesOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
const int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
bool wideColors = false;     // 16 foreground colours as colours, not bold
bool blackPairZero = false;  // on 8 colours: pair 0 is black on black, not the terminal's own

// A monochrome adapter shows an attribute as one of: nothing, normal,
// bright, underlined or reverse video (and blinking with bit 7).
struct MonoLook {
    bool invisible = false, reverse = false, bright = false, underline = false;
};
MonoLook MonoOf(uint8_t attr) {
    MonoLook m;
    if ((attr & 0x77) == 0x00) {
        m.invisible = true;
    } else if ((attr & 0x77) == 0x70) {
        m.reverse = true;
    } else {
        m.bright = attr & 0x08;
        m.underline = (attr & 0x07) == 0x01;
    }
    return m;
}

// Foreground 0..15 and background 0..7 of a cell as a colour adapter or a
// monochrome one shows it, plus the curses attributes that go with it.
void CellColors(uint8_t attr, bool mono, int& fg, int& bg, attr_t& extra) {
    extra = (attr & 0x80) ? A_BLINK : A_NORMAL;
    if (!mono) {
        fg = attr & 0x0F;
        bg = (attr >> 4) & 0x07;
        return;
    }
    MonoLook m = MonoOf(attr);
    bg = 0;
    if (m.invisible) {
        fg = 0;
    } else if (m.reverse) {
        fg = 0;
        bg = 7;
    } else {
        fg = m.bright ? 15 : 7;
        if (m.underline) extra |= A_UNDERLINE;
    }
}

// The colour pair of a cell and the attributes it adds; `blank` comes back
// true when the cell must show no character, only its background.
//
// A character in its own background colour shows nothing, so it is drawn as
// a blank in that background: that needs no invisible attribute, which the
// Linux console and screen do not have. On 8 colours the bright ones are
// bold, and black on black is pair 0, made so at the start (dark grey on
// black is bold black there, as on every other background); where pair 0
// could not be made black on black, such a cell is a blank, never brighter
// than dark grey.
short PairOf(int fg, int bg, attr_t& extra, bool& blank) {
    blank = fg == bg;
    if (blank) fg = bg == 7 ? 0 : 7;  // any colour but the background's
    if (wideColors) return short(1 + fg * 8 + bg);
    if (fg == 8 && bg == 0 && !blackPairZero) blank = true;
    if (fg & 8) extra |= A_BOLD;
    return short((fg & 7) * 8 + bg);
}

// The pair of light grey on black, for the front end's own messages.
short PlainPair() {
    return short(wideColors ? 1 + 7 * 8 : 7 * 8);
}

void InitColors() {
    if (!has_colors()) return;
    start_color();
    wideColors = COLORS >= 16 && COLOR_PAIRS >= 129;
    if (wideColors) {
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_pair(short(1 + fg * 8 + bg), short(kCursesOf[fg & 7] + (fg & 8)),
                          kCursesOf[bg]);
    } else {
        // 64 pairs for 64 colour pairs: pair 0 (the terminal's own colours
        // otherwise) is black on black.
        blackPairZero = assume_default_colors(COLOR_BLACK, COLOR_BLACK) == OK;
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (fg * 8 + bg > 0 && fg * 8 + bg < COLOR_PAIRS)
                    init_pair(short(fg * 8 + bg), kCursesOf[fg], kCursesOf[bg]);
    }
}

uint64_t SteadyMs() {
    static const auto start = std::chrono::steady_clock::now();
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count());
}

}  // namespace

// ------------------------------------------------ keys
uint16_t BiosCodeOfCursesKey(int key) {
    using namespace pc::keys;
    if (key >= KEY_F(1) && key <= KEY_F(12)) return FunctionKey(1 + (key - KEY_F(1)));
    switch (key) {
        case KEY_UP:
            return kUp;
        case KEY_DOWN:
            return kDown;
        case KEY_LEFT:
            return kLeft;
        case KEY_RIGHT:
            return kRight;
        case KEY_HOME:
        case KEY_A1:
            return kHome;
        case KEY_END:
        case KEY_C1:
            return kEnd;
        case KEY_PPAGE:
        case KEY_A3:
            return kPgUp;
        case KEY_NPAGE:
        case KEY_C3:
            return kPgDn;
        case KEY_IC:
            return kIns;
        case KEY_DC:
            return kDel;
        case KEY_BTAB:
            return kShiftTab;
        case KEY_ENTER:
        case '\n':
        case '\r':
            return kEnter;
        case 27:
            return kEsc;
        case '\t':
            return kTab;
        case KEY_BACKSPACE:
        case 127:
        case 8:
            return kBackspace;
        default:
            break;
    }
    if (key >= 1 && key <= 26) return pc::keys::CtrlCode(uint8_t('a' + key - 1));
    if (key >= 0x20 && key < 0x7F) return pc::keys::CharCode(uint8_t(key));
    return 0;
}

std::string AttributeSgr(uint8_t attr, bool mono) {
    int fg, bg;
    attr_t extra;
    CellColors(attr, mono, fg, bg, extra);
    std::string s = "\x1b[0";
    if (extra & A_BLINK) s += ";5";
    if (extra & A_UNDERLINE) s += ";4";
    s += ";" + std::to_string((fg & 8 ? 90 : 30) + kAnsiOf[fg & 7]);
    s += ";" + std::to_string(40 + kAnsiOf[bg]);
    return s + "m";
}

// ------------------------------------------------ the front end
TerminalFront::TerminalFront() {
    liveFront = this;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(AtExit);
    }
}

TerminalFront::~TerminalFront() {
    Shutdown();
    if (liveFront == this) liveFront = nullptr;
}

bool TerminalFront::Start() {
    if (started_) return true;
    if (failed_) return false;
    if (ttyFd < 0) {
        ttyFd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
        if (ttyFd < 0) {
            failed_ = true;
            pc::Complain("no terminal to show the screen in; start it in a terminal");
            throw pc::ExitRequest{2};
        }
        ttyFile = fdopen(ttyFd, "r+");
        haveTermios = tcgetattr(ttyFd, &savedTermios) == 0;
    }
    ChooseUtf8Locale();
    InstallSignalHandlers();
    if (!cursesScreen) {
        // No TERM, or one this system has no description of: a plain VT100,
        // which every terminal emulator understands (the keys are read
        // whatever TERM says).
        const char* term = std::getenv("TERM");
        if (term && *term) cursesScreen = newterm(nullptr, ttyFile, ttyFile);
        if (!cursesScreen) cursesScreen = newterm(kPlainTerminal, ttyFile, ttyFile);
        if (!cursesScreen) {
            failed_ = true;
            pc::Complain(std::string("the terminal type TERM=") + (term ? term : "") +
                         " is not known to curses");
            throw pc::ExitRequest{2};
        }
        set_term(cursesScreen);
        // The screen is drawn cell by cell where it changed: a terminal that
        // cannot move its cursor (TERM=dumb) would show nothing of it.
        const char* cup = tigetstr(const_cast<char*>("cup"));
        if (!cup || cup == reinterpret_cast<char*>(-1)) {
            endwin();
            delscreen(cursesScreen);
            cursesScreen = nullptr;
            failed_ = true;
            pc::Complain(std::string("this terminal (TERM=") + (term ? term : "") +
                         ") cannot move the cursor; try TERM=vt100.");
            throw pc::ExitRequest{2};
        }
        resetLength = 0;
        AppendReset("sgr0");
        AppendReset("cnorm");
        AppendReset("rmkx");
        AppendReset("rmcup");
        InitColors();
    } else {
        set_term(cursesScreen);
        reset_prog_mode();
    }
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    cursesActive = true;
    started_ = true;
    clearok(stdscr, TRUE);
    lastBytes_.clear();
    Draw(true);
    return true;
}

void TerminalFront::Draw(bool force) {
    const pc::Screen& s = pc::screen();
    int nLines = LINES, nCols = COLS;
    bool small = nLines < 25 || nCols < 80;
    if (small) {
        if (!force && tooSmall_) return;
        tooSmall_ = true;
        shown_.clear();
        erase();
        char size[64];
        std::snprintf(size, sizeof size, "This one has %d columns and %d rows.", nCols, nLines);
        const char* msg[] = {"This program needs a terminal of at least", "80 columns and 25 rows.",
                             size, "Please make the terminal window larger."};
        int row = nLines / 2 - 2;
        if (row < 0) row = 0;
        attrset(COLOR_PAIR(PlainPair()));
        for (int k = 0; k < 4; ++k) mvaddnstr(row + k, 0, msg[k], nCols);
        curs_set(0);
        refresh();
        return;
    }
    if (tooSmall_) {
        tooSmall_ = false;
        force = true;
        erase();
    }
    // Programs write video memory without a word, so the cells themselves
    // are compared with what was drawn last.
    int rows = s.kind == pc::Screen::Text ? std::min(s.rows, nLines) : 0;
    int width = s.kind == pc::Screen::Text ? std::min(s.cols, nCols) : 0;
    size_t cells = size_t(rows) * size_t(width);
    // Most calls find nothing changed: compare the raw video bytes first.
    const auto& mem = pc::machine().memory;
    uint32_t base = uint32_t(s.segment) << 4;
    size_t bytes = size_t(rows) * size_t(s.cols) * 2;
    bool same = !force && base + bytes <= mem.size() && lastBytes_.size() == bytes &&
                std::memcmp(lastBytes_.data(), mem.data() + base, bytes) == 0 &&
                s.cursorRow == shownCursorRow_ && s.cursorCol == shownCursorCol_ &&
                s.cursorHidden == shownCursorHiddenRaw_ && s.mono == shownMono_;
    if (same) return;
    lastActivity_ = SteadyMs();
    if (base + bytes <= mem.size())
        lastBytes_.assign(mem.begin() + base, mem.begin() + base + long(bytes));
    shownCursorHiddenRaw_ = s.cursorHidden;
    if (s.mono != shownMono_) force = true;
    shownMono_ = s.mono;
    if (shown_.size() != cells) {
        shown_.assign(cells, 0);
        force = true;
        erase();
    }
    bool changed = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            uint16_t cell = pc::PeekW(s.segment, uint16_t((r * s.cols + c) * 2));
            uint16_t& old = shown_[size_t(r) * width + c];
            if (!force && old == cell) continue;
            old = cell;
            changed = true;
            int fg, bg;
            attr_t extra;
            CellColors(uint8_t(cell >> 8), s.mono, fg, bg, extra);
            bool blank = false;
            short pair = PairOf(fg, bg, extra, blank);
            wchar_t wc[2] = {wchar_t(Cp437ToUnicode(uint8_t(cell))), 0};
            if (wc[0] == 0 || blank) wc[0] = L' ';
            cchar_t cc;
            setcchar(&cc, wc, extra, pair, nullptr);
            mvadd_wch(r, c, &cc);
        }
    }
    bool hidden =
        s.kind != pc::Screen::Text || s.cursorHidden || s.cursorRow >= rows || s.cursorCol >= width;
    if (force || changed || hidden != shownCursorHidden_ || s.cursorRow != shownCursorRow_ ||
        s.cursorCol != shownCursorCol_) {
        shownCursorHidden_ = hidden;
        shownCursorRow_ = s.cursorRow;
        shownCursorCol_ = s.cursorCol;
        curs_set(hidden ? 0 : 1);
        if (!hidden) move(s.cursorRow, s.cursorCol);
        refresh();
    }
    shownGeneration_ = s.generation;
}

void TerminalFront::ReadKeys() {
    // Curses is asked only when the tty has input, or now and then for a
    // resize (which comes as a signal, not as input).
    struct pollfd p {
        ttyFd, POLLIN, 0
    };
    uint64_t now = SteadyMs();
    if (::poll(&p, 1, 0) <= 0 && !pendingEsc_ && now - lastCursesRead_ < 100) return;
    lastCursesRead_ = now;
    pendingEsc_ = false;
    for (;;) {
        int k = getch();
        if (k == ERR) break;
        if (k == KEY_RESIZE) {
            Draw(true);
            continue;
        }
        uint16_t code = 0;
        if (k == 27) {
            // Esc and a character right behind it is Alt plus that character,
            // unless it opens a key's escape sequence that the terminal
            // description did not name (a TERM that does not match the
            // terminal): those are read here, whatever TERM says.
            int next = getch();
            if (next == '[' || next == 'O') {
                std::string seq(1, char(next));
                ReadEscapeSequence(seq);
                if (seq.size() > 1) {
                    code = BiosCodeOfEscapeSequence(seq);
                    if (code) pc::bios::PushKey(code);
                    lastActivity_ = SteadyMs();
                    continue;  // a key the PC has not got is dropped whole
                }
            }
            if (next != ERR && next >= 0x20 && next < 0x7F) {
                code = pc::keys::AltCode(uint8_t(next));
                if (!code) code = pc::keys::CharCode(uint8_t(next));
            } else {
                if (next != ERR) {
                    ungetch(next);
                    pendingEsc_ = true;  // the pushed-back key is not on the tty any more
                }
                code = BiosCodeOfCursesKey(27);
            }
        } else {
            code = BiosCodeOfCursesKey(k);
        }
        if (code) pc::bios::PushKey(code);
        lastActivity_ = SteadyMs();
    }
}

// Reads the rest of an escape sequence that began with ESC and seq[0]
// ('[' or 'O'), as far as the terminal has sent it: after 'O' one character;
// after '[' parameters up to the final character (and the Linux console's
// "[[" and a letter).
void TerminalFront::ReadEscapeSequence(std::string& seq) {
    while (EscapeSequenceLength(seq) == 0) {
        int c = getch();
        if (c == ERR) return;
        if (c < 0x20 || c > 0x7E) {  // no part of a sequence: left for next time
            ungetch(c);
            pendingEsc_ = true;
            return;
        }
        seq += char(c);
    }
}

void TerminalFront::Poll() {
    if (!Start()) return;
    Draw(false);
    ReadKeys();
}

void TerminalFront::Idle() {
    if (!Start()) return;
    Draw(false);
    // A millisecond while things happen; after a quarter second without
    // input or a change on the screen, 4 ms (a key still wakes it at once).
    uint64_t now = SteadyMs();
    struct pollfd p {
        ttyFd, POLLIN, 0
    };
    ::poll(&p, 1, now - lastActivity_ < 250 ? 1 : 4);
    ReadKeys();
}

void TerminalFront::Present() {
    if (Start()) Draw(false);
}

void TerminalFront::Tone(uint32_t hz) {
    // The host's sound device plays the speaker when there is one; else the
    // terminal bell rings once when a tone starts.
    if (SpeakerAudioAvailable()) {
        SpeakerAudioTone(hz);
    } else if (hz && !toneOn_ && Start()) {
        beep();
    }
    toneOn_ = hz != 0;
}

uint64_t TerminalFront::Millis() {
    return SteadyMs();
}

void TerminalFront::Sleep(uint32_t ms) {
    if (Start()) Draw(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TerminalFront::StdoutIsConsole() {
    return isatty(1);
}

void TerminalFront::Suspend() {
    if (!started_) return;
    endwin();
    cursesActive = false;
    started_ = false;
}

void TerminalFront::Resume() {
    // Curses comes back when the program next shows or waits for something.
    shown_.clear();
}

void TerminalFront::LeaveScreen() {
    const pc::Screen& s = pc::screen();
    if (s.kind != pc::Screen::Text) return;
    int fd = ttyFd >= 0 ? ttyFd : (isatty(1) ? 1 : -1);
    if (fd < 0) return;
    // The rows above the cursor, and the cursor's row up to the cursor: what
    // the program leaves for the prompt that comes after it.
    int lastRow = std::min(s.cursorRow, s.rows - 1);
    if (lastRow <= 0 && s.cursorCol == 0) return;
    std::string out;
    for (int r = 0; r <= lastRow; ++r) {
        int end = r < lastRow ? s.cols : s.cursorCol;
        int lastAttr = -1;
        for (int c = 0; c < end; ++c) {
            uint16_t cell = pc::PeekW(s.segment, uint16_t((r * s.cols + c) * 2));
            uint8_t attr = uint8_t(cell >> 8);
            if (attr != lastAttr) out += AttributeSgr(attr, s.mono);
            lastAttr = attr;
            uint8_t ch = uint8_t(cell);
            int fg, bg;
            attr_t extra;
            CellColors(attr, s.mono, fg, bg, extra);
            out += ch == 0 || fg == bg ? std::string(" ") : Utf8(Cp437ToUnicode(ch));
        }
        out += "\x1b[0m";
        if (r < lastRow) out += "\r\n";
    }
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
}

void TerminalFront::Shutdown() {
    SpeakerAudioClose();
    if (started_) {
        endwin();
        cursesActive = false;
        started_ = false;
    }
    if (!failed_ && !shutDown_) {
        shutDown_ = true;
        LeaveScreen();
    }
}

}  // namespace front
