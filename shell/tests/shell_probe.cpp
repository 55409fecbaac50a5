// A program the cross-process test starts through zineshell: it attaches
// to the shell as the programs do and writes what it found to the
// file named by its first argument.
#include <cstdio>
#include <string>

#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "shell/shell_link.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    bool tovu = argc > 2 && std::string(argv[argc - 1]) == "/TOVU";
    pc::ResetMachine();
    std::string out;
    if (!shell::ShellAttach()) {
        out = "present=0\n";
    } else {
        char line[128];
        std::snprintf(line, sizeof line, "present=1 tovu=%d mode=%d sound=%d mouse=%d\n",
                      tovu ? 1 : 0, shell::ShellDisplayMode(), shell::ShellSoundOn() ? 1 : 0,
                      shell::ShellMouseOn() ? 1 : 0);
        out = line;
    }
    return pc::dos::WriteFile(argv[1], out) == pc::dos::ErrOk ? 0 : 3;
}
