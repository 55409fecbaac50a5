#include "platform/front/console/console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

#include "platform/front/common/escape_keys.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"

namespace front {

namespace {

// The terminal as we found it; restored from the exit paths and signals,
// so only async-signal-safe calls are made on the way back.
int ttyFd = -1;
// These two flags tell Restore what there is to undo. It clears them, so the destructor, the exit
// hook and a signal may each call it in turn.
bool rawOn = false;
bool mouseOn = false;
struct termios saved;

// Mode 1000 reports button presses and releases, and 1006 selects the SGR form that Decode reads;
// they are switched off in reverse order.
const char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
const char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

void Restore() {
    if (ttyFd < 0) return;
    if (mouseOn) {
        ssize_t n = write(ttyFd, kMouseOff, sizeof kMouseOff - 1);
        (void)n;
        mouseOn = false;
    }
    if (rawOn) {
        tcsetattr(ttyFd, TCSANOW, &saved);
        rawOn = false;
    }
}

void OnSignal(int sig) {
    Restore();
    // With the default action back in place the raised signal ends the process, so the parent sees
    // a death by signal and not a normal exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Raw mode as we set it, to take up again after a stop (Ctrl+Z, then fg).
struct termios rawMode;
// What we want, kept across a stop; mouseOn is what the terminal has been told.
bool wantMouse = false;

void Apply() {
    if (ttyFd < 0) return;
    if (tcsetattr(ttyFd, TCSANOW, &rawMode) == 0) rawOn = true;
    if (wantMouse) mouseOn = write(ttyFd, kMouseOn, sizeof kMouseOn - 1) > 0;
}

void OnStop(int) {
    // The handler can interrupt code that is about to look at errno, so its value is put back at
    // the end.
    int saved_errno = errno;
    Restore();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // SIGTSTP is blocked while its own handler runs; without this the raised signal would stay
    // pending and the process would not stop here.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(SIGTSTP);  // stopped here until continued
    // Installed again so that the next Ctrl+Z restores the terminal too.
    std::signal(SIGTSTP, OnStop);
    Apply();
    errno = saved_errno;
}

bool noTerminal = false;

// Code 0 stands for no key and is dropped.
void Push(uint16_t code) {
    if (code) pc::bios::PushKey(code);
}

}  // namespace

bool StdoutIsTerminal() {
    return isatty(1) == 1;
}

ConsoleFront::ConsoleFront() = default;

ConsoleFront::~ConsoleFront() {
    Restore();
}

bool ConsoleFront::EnsureRaw() {
    // One attempt only: later calls answer from the descriptor that the first one left.
    if (tried_) return ttyFd >= 0;
    tried_ = true;
    // /dev/tty gives keys even when standard input is redirected, and O_NONBLOCK lets Poll return
    // when none are waiting.
    ttyFd = open("/dev/tty", O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (ttyFd < 0) {
        noTerminal = true;
        return false;
    }
    if (tcgetattr(ttyFd, &saved) != 0) {
        close(ttyFd);
        ttyFd = -1;
        noTerminal = true;
        return false;
    }
    // The ways back are in place before Apply, so the terminal is never raw without one.
    std::atexit(Restore);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, OnSignal);
    std::signal(SIGTSTP, OnStop);
    struct termios raw = saved;
    // Keys one at a time without echo; Ctrl+C still interrupts, and output
    // processing stays as it was.
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    // Without ICRNL, Enter arrives as a carriage return; without IXON, Ctrl+S and Ctrl+Q arrive as
    // keys and do not hold the output.
    raw.c_iflag &= tcflag_t(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    rawMode = raw;
    // Mouse reports are asked for only when the emulated machine has a mouse driver.
    wantMouse = pc::mouse::state().installed;
    Apply();
    return true;
}

size_t ConsoleFront::Decode(const std::string& in, bool final) {
    using namespace pc::keys;
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = uint8_t(in[i]);
        if (c != 0x1B) {
            if (c == '\r' || c == '\n')
                Push(kEnter);
            else if (c == '\t')
                Push(kTab);
            else if (c == 0x7F || c == 0x08)
                Push(kBackspace);
            else if (c >= 1 && c <= 26)
                Push(CtrlCode(uint8_t('A' + c - 1)));
            else if (c >= 0x20 && c < 0x7F)
                Push(CharCode(c));
            ++i;  // other bytes (the rest of UTF-8 characters) give no key
            continue;
        }
        // An escape sequence: ESC [ ... final byte, or ESC O letter.
        if (i + 1 >= in.size()) {
            if (!final) return i;
            Push(kEsc);
            return in.size();
        }
        char kind = in[i + 1];
        if (kind != '[' && kind != 'O') {
            Push(kEsc);
            ++i;
            continue;
        }
        if (kind == '[' && i + 2 < in.size() && in[i + 2] == 'M') {
            // X10 mouse report (terminals without SGR reports): ESC [ M b x y
            if (i + 6 > in.size()) {
                if (!final) return i;
                return in.size();
            }
            int b = uint8_t(in[i + 3]) - 32;
            i += 6;
            if (b & (32 | 64)) continue;
            pc::mouse::State& m = pc::mouse::state();
            if ((b & 3) == 3)
                m.buttons = 0;  // a release does not say which button
            else
                m.buttons = uint16_t(m.buttons | ((b & 3) == 0 ? 1 : (b & 3) == 2 ? 2 : 4));
            continue;
        }
        const size_t length = EscapeSequenceLength(std::string_view(in).substr(i + 1));
        if (length == 0) {
            if (!final) return i;
            return in.size();
        }
        const std::string seq = in.substr(i + 1, length);
        i += 1 + length;
        const char fin = seq.back();
        if (seq.size() > 2 && seq[1] == '<' && (fin == 'M' || fin == 'm')) {
            // SGR mouse report: <button;x;y, M press, m release
            int b = std::atoi(seq.c_str() + 2);
            if (b & (32 | 64)) continue;  // motion and wheel
            uint16_t bit = (b & 3) == 0 ? 1 : (b & 3) == 2 ? 2 : 4;
            pc::mouse::State& m = pc::mouse::state();
            m.buttons = uint16_t(fin == 'M' ? (m.buttons | bit) : (m.buttons & ~bit));
            continue;
        }
        Push(BiosCodeOfEscapeSequence(seq));
    }
    return i;
}

void ConsoleFront::Poll() {
    if (!EnsureRaw()) {
        // No terminal to read from: a wait for a key would never end, so
        // the keyboard answers Enter.
        if (noTerminal && !pc::bios::KeyWaiting()) Push(pc::keys::kEnter);
        return;
    }
    char buf[256];
    ssize_t n;
    while ((n = read(ttyFd, buf, sizeof buf)) > 0) unread_.append(buf, size_t(n));
    if (unread_.empty()) return;
    unread_.erase(0, Decode(unread_, true));
}

void ConsoleFront::Idle() {
    // A short sleep keeps a waiting loop from taking the whole processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

uint64_t ConsoleFront::Millis() {
    // The steady clock does not jump when the system time is set, so measured waits keep their
    // length.
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count());
}

void ConsoleFront::Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool ConsoleFront::StdoutIsConsole() {
    return StdoutIsTerminal();
}

}  // namespace front
