/*
 * Reads single keys from standard input and tidies up when a signal ends the process. ReadKey and
 * the signal handler share the saved terminal settings. A flag tells the handler whether these
 * must be put back, and RemoveOnSignals stores the path it deletes.
 */
#include "platform/pc/menu_keys.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pc::menukeys {

namespace {

char sessionFile[4096];
struct termios savedTerminal;
volatile sig_atomic_t terminalChanged = 0;

// Makes only calls that are allowed in a signal handler, and the path is a plain array so that no
// std::string is touched. The default action is set before the signal is raised again; otherwise
// this handler would run once more.
void EndOnSignal(int sig) {
    if (sessionFile[0]) ::unlink(sessionFile);
    if (terminalChanged) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

int ReadKey() {
    const bool tty = ::isatty(STDIN_FILENO);
    if (tty && ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        struct termios keys = savedTerminal;
        keys.c_lflag &= tcflag_t(~(ICANON | ECHO));
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        terminalChanged = ::tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
    }
    int key = 0;
    for (;;) {
        unsigned char c;
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c == '\n' || c == '\r' || (!tty && c == ' ')) continue;
        key = c;
        break;
    }
    if (terminalChanged) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        terminalChanged = 0;
    }
    if (tty && key) {
        std::printf("%c\n", std::isprint(key) ? key : '?');
        std::fflush(stdout);
    }
    return key;
}

void RemoveOnSignals(const std::string& path) {
    if (path.size() >= sizeof sessionFile) return;
    // The path must be in place before a handler that reads it can run.
    std::memcpy(sessionFile, path.c_str(), path.size() + 1);
    struct sigaction sa {};
    sa.sa_handler = EndOnSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace pc::menukeys
