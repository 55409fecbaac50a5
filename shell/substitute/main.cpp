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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/dos.h"
#include "platform/pc/exec.h"
#include "platform/pc/settings.h"
#include "platform/pc/shell_record.h"
#include "shell/shell_link.h"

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

// A program beside zineshell, else on PATH (installed, the game lies in a
// folder of its own).
std::string Resolve(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    std::string beside = pc::dos::ProgramDir() + "/" + program;
    if (pc::dos::FileExists(beside)) return beside;
    std::string found = pc::dos::SearchPath(program);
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

int Menu(Settings& s) {
    for (;;) {
        std::printf("\nZinewerks menu shell\n");
        int n = 0;
        std::vector<std::string> found;
        for (const char* p : kMenuPrograms) {
            if (!pc::dos::FileExists(Resolve(p))) continue;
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
        std::string line;
        if (!std::getline(std::cin, line) || line == "q" || line == "Q") return 0;
        if (line == "d" || line == "D") {
            std::printf("display mode (0 unset, 1 mono, 2 CGA, 3 EGA, 4 VGA): ");
            std::fflush(stdout);
            if (!std::getline(std::cin, line)) return 0;
            int v = std::atoi(line.c_str());
            if (v >= 0 && v <= 4) {
                Settings change;
                change.recordPath = s.recordPath;
                change.display = v;
                PrepareRecord(change);
            }
            continue;
        }
        if (line == "s" || line == "S" || line == "m" || line == "M") {
            std::string bytes;
            uint8_t signature[pc::shellrec::kSignatureBytes], record[pc::shellrec::kRecordBytes];
            if (pc::dos::ReadFile(s.recordPath, bytes) == pc::dos::ErrOk &&
                pc::shellrec::ParseRecordFile(bytes, signature, record)) {
                record[ShellFlagsByte] ^=
                    (line == "s" || line == "S") ? ShellFlagSoundOff : ShellFlagMouseOff;
                pc::dos::WriteFile(s.recordPath, pc::shellrec::FormatRecordFile(signature, record));
            }
            continue;
        }
        int choice = std::atoi(line.c_str());
        if (choice >= 1 && choice <= int(found.size())) Run(found[size_t(choice - 1)], {});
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
            s.display = std::atoi(argv[++i]);
            if (s.display < 0 || s.display > 15) {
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
