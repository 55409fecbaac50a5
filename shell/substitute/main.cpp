// zineshell: a small stand-in for the magazine's menu shell. It owns a
// shell record (signature and record bytes) in a file, starts the issue's
// programs with "/TOVU" and names the file to them in ZINE_SHELL_RECORD, so
// each program finds the record behind its vector 60h. What the first
// program that attaches writes stays in the file for the ones after it.
//
//   zineshell [--record FILE] [--display N] [--no-sound] [--no-mouse] [PROGRAM [ARGS...]]
//
// With a PROGRAM it runs that one and ends with its exit status; without,
// it shows a menu of the programs beside it.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/dos.h"
#include "platform/pc/exec.h"
#include "platform/pc/menu_keys.h"
#include "platform/pc/program_folder.h"
#include "platform/pc/settings.h"
#include "platform/pc/shell_record.h"
#include "shell/shell_link.h"

#ifndef ZINE_GAMES_FROM_BIN
#define ZINE_GAMES_FROM_BIN ""
#endif

namespace shell {
namespace {

struct Settings {
    std::string recordPath;
    int display = -1;  // -1: leave byte 2 as the record has it
    bool soundOff = false, mouseOff = false;
    bool ownsFile = false;  // a session file we delete at the end
};

const char* const kMenuPrograms[] = {"pyrocat", "whirlhlp", "lenshelp"};

void Usage() {
    std::printf(
        "zineshell: starts the issue's programs as the menu shell would\n"
        "usage: zineshell [--record FILE] [--display N] [--no-sound] [--no-mouse] [PROGRAM "
        "[ARGS...]]\n"
        "  --record FILE  keep the shell record in FILE (kept between runs)\n"
        "  --display N    display mode in the record: 0 unset, 1 mono, 2 CGA, 3 EGA, 4 VGA\n"
        "  --no-sound     set the record's sound-off flag\n"
        "  --no-mouse     set the record's mouse-off flag\n");
}

// Reads the record file, or starts a fresh record when there is none (or it
// is not a record), then applies the settings given and writes it.
bool PrepareRecord(const Settings& s) {
    uint8_t signature[pc::shellrec::kSignatureBytes], record[pc::shellrec::kRecordBytes] = {};
    std::string bytes;
    bool existing = pc::dos::ReadFile(s.recordPath, bytes) == pc::dos::ErrOk &&
                    pc::shellrec::ParseRecordFile(bytes, signature, record);
    if (!existing) {
        for (size_t i = 0; i < pc::shellrec::kSignatureBytes; ++i)
            signature[i] = uint8_t(kShellSignature[i]);
        for (uint8_t& b : record) b = 0;
    }
    if (s.display >= 0) record[ShellDisplayByte] = uint8_t(s.display);
    if (s.soundOff) record[ShellFlagsByte] |= ShellFlagSoundOff;
    if (s.mouseOff) record[ShellFlagsByte] |= ShellFlagMouseOff;
    if (pc::dos::WriteFile(s.recordPath, pc::shellrec::FormatRecordFile(signature, record)) !=
        pc::dos::ErrOk) {
        std::fprintf(stderr, "zineshell: cannot write the record file %s\n", s.recordPath.c_str());
        return false;
    }
    return true;
}

// Whether the file given with --record may be taken: a shell record, an
// empty file or none. Anything else is some other file of the user's, and
// writing a record over it would destroy it.
bool RecordFileOrNone(const std::string& path) {
    uint8_t signature[pc::shellrec::kSignatureBytes], record[pc::shellrec::kRecordBytes];
    std::string bytes;
    bool opened = false;
    uint16_t err = pc::dos::ReadFile(path, bytes, opened, {pc::shellrec::kFileBytes + 1});
    if (!opened && (err == pc::dos::ErrFileNotFound || err == pc::dos::ErrPathNotFound))
        return true;  // made afresh (or its folder is missing, which the write then says)
    return err == pc::dos::ErrOk &&
           (bytes.empty() || pc::shellrec::ParseRecordFile(bytes, signature, record));
}

// A fresh file in the temporary folder for one menu session, created so
// that an existing file is never taken over.
bool MakeSessionFile(std::string& path) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = ".";
    std::random_device rd;
    for (int attempt = 0; attempt < 20; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "zineshell-%08x.rec", unsigned(rd()));
        std::string p = (dir / name).string();
        if (std::FILE* f = std::fopen(p.c_str(), "wbx")) {
            std::fclose(f);
            path = p;
            return true;
        }
    }
    return false;
}

// A program beside zineshell; installed, then in the package's own folders
// (the game lies in the games folder, not beside the others); else on PATH.
std::string Resolve(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    std::string beside = pc::dos::ProgramDir() + "/" + program;
    if (pc::dos::IsProgramFile(beside)) return beside;
    if (!pc::dos::Layers().data.empty() && *ZINE_GAMES_FROM_BIN) {
        std::string games = pc::dos::ProgramDir() + "/" + ZINE_GAMES_FROM_BIN + "/" + program;
        if (pc::dos::IsProgramFile(games)) return games;
    }
    std::string found = pc::dos::SearchAbsolutePath(program);
    return found.empty() ? beside : found;
}

int Run(const std::string& program, std::vector<std::string> args) {
    args.push_back("/TOVU");
    int code = 0;
    if (!pc::dos::Exec(Resolve(program), args, &code)) {
        std::fprintf(stderr, "zineshell: cannot start %s\n", program.c_str());
        return 127;
    }
    return code;
}

void ShowRecord(const Settings& s) {
    std::string bytes;
    uint8_t signature[pc::shellrec::kSignatureBytes], record[pc::shellrec::kRecordBytes];
    if (pc::dos::ReadFile(s.recordPath, bytes) != pc::dos::ErrOk ||
        !pc::shellrec::ParseRecordFile(bytes, signature, record))
        return;
    static const char* const modes[] = {"unset", "mono", "CGA", "EGA", "VGA"};
    uint8_t mode = record[ShellDisplayByte] & 0x0F;
    uint8_t flags = record[ShellFlagsByte];
    std::printf("display %s, sound %s, mouse %s%s\n", mode <= 4 ? modes[mode] : "?",
                flags & ShellFlagSoundOff ? "off" : "on", flags & ShellFlagMouseOff ? "off" : "on",
                flags & ShellFlagAttached ? ", a program has attached" : "");
}

// How a key that is no choice is shown back.
std::string KeyName(int key) {
    if (key == 27) return "Esc";
    if (std::isprint(key)) return std::string("\"") + char(key) + "\"";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", unsigned(key));
    return code;
}

int Menu(Settings& s) {
    for (;;) {
        std::printf("\nZinewerks menu shell\n");
        int n = 0;
        std::vector<std::string> found;
        for (const char* p : kMenuPrograms) {
            if (!pc::dos::IsProgramFile(Resolve(p))) continue;
            found.push_back(p);
            std::printf("  %d  %s\n", ++n, p);
        }
        if (found.empty())
            std::printf("  (none of %s, %s, %s beside zineshell)\n", kMenuPrograms[0],
                        kMenuPrograms[1], kMenuPrograms[2]);
        std::printf("  d  display mode   s  sound on/off   m  mouse on/off   q  quit\n  ");
        ShowRecord(s);
        std::printf("> ");
        std::fflush(stdout);
        int key = pc::menukeys::ReadKey();
        if (key == 0 || key == 'q' || key == 'Q') return 0;
        if (key == 'd' || key == 'D') {
            std::printf("display mode (0 unset, 1 mono, 2 CGA, 3 EGA, 4 VGA): ");
            std::fflush(stdout);
            int v = pc::menukeys::ReadKey();
            if (v == 0) return 0;
            if (v >= '0' && v <= '4') {
                Settings change;
                change.recordPath = s.recordPath;
                change.display = v - '0';
                PrepareRecord(change);
            } else {
                std::printf("No display mode %s: press 0, 1, 2, 3 or 4.\n", KeyName(v).c_str());
            }
            continue;
        }
        if (key == 's' || key == 'S' || key == 'm' || key == 'M') {
            std::string bytes;
            uint8_t signature[pc::shellrec::kSignatureBytes], record[pc::shellrec::kRecordBytes];
            if (pc::dos::ReadFile(s.recordPath, bytes) == pc::dos::ErrOk &&
                pc::shellrec::ParseRecordFile(bytes, signature, record)) {
                record[ShellFlagsByte] ^=
                    (key == 's' || key == 'S') ? ShellFlagSoundOff : ShellFlagMouseOff;
                pc::dos::WriteFile(s.recordPath, pc::shellrec::FormatRecordFile(signature, record));
            }
            continue;
        }
        if (key >= '1' && key < '1' + int(found.size())) {
            Run(found[size_t(key - '1')], {});
            continue;
        }
        std::string choices = found.empty()       ? ""
                              : found.size() == 1 ? "1, "
                                                  : "1 to " + std::to_string(found.size()) + ", ";
        std::printf("No choice %s: press %sd, s, m or q.\n", KeyName(key).c_str(), choices.c_str());
    }
}

}  // namespace
}  // namespace shell

int main(int argc, char** argv) {
    if (!pc::settings::RefuseBadValues(argv[0])) return 2;
    pc::dos::SetProgramPath(argv[0]);
    shell::Settings s;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--record" && i + 1 < argc) {
            s.recordPath = argv[++i];
        } else if (a == "--display" && i + 1 < argc) {
            const std::string n = argv[++i];
            const bool digits = !n.empty() && n.size() <= 2 &&
                                n.find_first_not_of("0123456789") == std::string::npos;
            s.display = digits ? std::atoi(n.c_str()) : -1;
            if (s.display < 0 || s.display > 15) {
                std::fprintf(stderr, "zineshell: no display mode \"%s\" (0 to 15)\n", n.c_str());
                shell::Usage();
                return 2;
            }
        } else if (a == "--no-sound") {
            s.soundOff = true;
        } else if (a == "--no-mouse") {
            s.mouseOff = true;
        } else if (a == "--help" || a == "-h") {
            shell::Usage();
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "zineshell: no option %s\n", a.c_str());
            shell::Usage();
            return 2;
        } else {
            break;
        }
    }
    if (s.recordPath.empty()) {
        if (!shell::MakeSessionFile(s.recordPath)) {
            std::fprintf(stderr, "zineshell: cannot create a record file\n");
            return 1;
        }
        s.ownsFile = true;
        pc::menukeys::RemoveOnSignals(s.recordPath);
    }
    if (!s.ownsFile && !shell::RecordFileOrNone(s.recordPath)) {
        std::fprintf(stderr, "zineshell: %s is not a shell record; it is left as it is\n",
                     s.recordPath.c_str());
        return 2;
    }
    if (!shell::PrepareRecord(s)) return 1;
    setenv(pc::shellrec::kEnvName, s.recordPath.c_str(), 1);

    int code;
    if (i < argc)
        code = shell::Run(argv[i], std::vector<std::string>(argv + i + 1, argv + argc));
    else
        code = shell::Menu(s);
    if (s.ownsFile) std::remove(s.recordPath.c_str());
    return code;
}
