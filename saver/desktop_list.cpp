/*
 * Puts an entry for whirl at the head of the programs list in the user's .xscreensaver file.
 * AddToDesktopList does the reading and writing; the functions that inspect or edit settings work
 * on whole texts in memory and touch no file. Without a user file, one is first made from the
 * system's defaults, and a user file without a list takes the defaults' entries. The defaults must
 * pass through UserFileFromDefaults before AddEntry sees them, because the list is only recognized
 * when "programs:" starts its line.
 */
#include "saver/desktop_list.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/host_file.h"

namespace saverlist {

// The text ends in a written-out \n, the separator between entries, and then a lone backslash that
// continues the list on the next line. Where this entry comes last, AddEntry drops that final
// backslash.
const char kEntry[] = "  \"Whirligram\"  whirl --root\t\t\t\t\t    \\n\\";

namespace {

// Both files are a few tens of kilobytes; anything past this is no such file.
constexpr size_t kLargest = size_t(1) << 20;
constexpr const char* kProgramsKey = "programs:";

// A newline at the end of the text adds no empty line, so "a\nb" and "a\nb\n" both give two lines;
// empty lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each line gets a newline, so the result ends in one even if the text read in did not.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// A line that goes on on the next one: its last character is a backslash.
bool Continued(const std::string& line) {
    return !line.empty() && line.back() == '\\';
}

// The first line of the programs list, or lines.size().
size_t ProgramsLine(const std::vector<std::string>& lines) {
    // Only a match at the very start of a line counts, so neither "*programs:" nor an indented key
    // is found.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, std::strlen(kProgramsKey), kProgramsKey) == 0) return i;
    return lines.size();
}

// Whether one entry of the list runs whirl: past a "-" (switched off), a
// "GL:"-like visual and a quoted name, the command's first word.
bool EntryRunsWhirl(std::string entry) {
    // The entry is eaten from the front: - GL: "Whirl" /usr/bin/whirl --root loses the dash, the
    // visual, the name and the path in turn, leaving "whirl".
    size_t i = entry.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    entry.erase(0, i);
    if (entry[0] == '-') entry.erase(0, 1);
    // On an entry with nothing but blanks left the search gives npos, and the min turns that into
    // erasing all of it.
    entry.erase(0, std::min(entry.size(), entry.find_first_not_of(" \t")));
    size_t colon = entry.find(':'), space = entry.find_first_of(" \t\"");
    // The colon has to come before the first blank or quote, so one inside a name or an argument
    // is not taken for the end of a visual.
    if (colon != std::string::npos && colon < space) entry.erase(0, colon + 1);
    entry.erase(0, std::min(entry.size(), entry.find_first_not_of(" \t")));
    if (!entry.empty() && entry[0] == '"') {
        size_t close = entry.find('"', 1);
        if (close == std::string::npos) return false;
        entry.erase(0, close + 1);
    }
    entry.erase(0, std::min(entry.size(), entry.find_first_not_of(" \t")));
    // Stopping at a backslash too lets a command directly followed by the \n separator still
    // match.
    std::string word = entry.substr(0, entry.find_first_of(" \t\\"));
    size_t slash = word.rfind('/');
    if (slash != std::string::npos) word.erase(0, slash + 1);
    return word == "whirl";
}

// The list's own lines (entries) of a user file, without "programs:".
std::vector<std::string> ProgramEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    size_t i = ProgramsLine(lines);
    if (i == lines.size()) return entries;
    std::string first = lines[i].substr(std::strlen(kProgramsKey));
    bool more = Continued(first);
    // Without its backslash, a key line holding only blanks counts as empty and adds no entry.
    if (more) first.pop_back();
    if (first.find_first_not_of(" \t") != std::string::npos) entries.push_back(first);
    for (++i; more && i < lines.size(); ++i) {
        // Entries keep their own trailing backslashes; AddEntry relies on this when it copies them
        // into another file.
        entries.push_back(lines[i]);
        more = Continued(lines[i]);
    }
    return entries;
}

std::string HomeFile() {
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the file is looked for in the current directory.
    return std::string(home && *home ? home : ".") + "/.xscreensaver";
}

std::string DefaultsFile() {
    const char* dir = std::getenv("XAPPLRESDIR");
    if (dir && *dir) return std::string(dir) + "/XScreenSaver";
    return "/etc/X11/app-defaults/XScreenSaver";
}

// Takes an errno value and returns 1, so a caller can report and leave in one statement.
int Fail(const std::string& what, int error) {
    std::fprintf(stderr, "whirl: %s: %s\n", what.c_str(), std::strerror(error));
    return 1;
}

}  // namespace

std::string UserFileFromDefaults(const std::string& appDefaults) {
    std::vector<std::string> out = {"# The screen saver's settings, made by whirl --xscreensaver-add",
                                    "# from the system's defaults."};
    const std::vector<std::string> lines = Lines(appDefaults);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        size_t colon = l.find(':');
        // Keeps only settings of the form *name: with no further component. "*timeout: 5" becomes
        // "timeout: 5", while "*Dialog.font: x" is dropped for the dot before its colon.
        bool plain = l.size() > 1 && l[0] == '*' && colon != std::string::npos && colon > 1 &&
                     l.find_first_of(".*? \t", 1) > colon;
        bool keep = plain;
        if (keep) out.push_back(l.substr(1));
        // A resource's continued lines go with it, kept or not.
        for (bool more = Continued(l); more && i + 1 < lines.size(); more = Continued(lines[i])) {
            // This moves the outer loop's index as well, so a continued line is not examined as a
            // resource of its own.
            ++i;
            if (keep) out.push_back(lines[i]);
        }
    }
    return Joined(out);
}

bool HasPrograms(const std::string& userFile) {
    std::vector<std::string> lines = Lines(userFile);
    return ProgramsLine(lines) < lines.size();
}

bool ListsWhirl(const std::string& userFile) {
    for (const std::string& e : ProgramEntries(Lines(userFile)))
        if (EntryRunsWhirl(e)) return true;
    return false;
}

std::string AddEntry(const std::string& userFile, const std::string& defaultPrograms) {
    std::vector<std::string> lines = Lines(userFile);
    size_t at = ProgramsLine(lines);
    if (at == lines.size()) {
        std::vector<std::string> entries = ProgramEntries(Lines(defaultPrograms));
        lines.push_back(std::string(kProgramsKey) + "\t\t\t\t\t\t\t      \\");
        std::string mine = kEntry;
        // Without entries to follow, the backslash would run the list on past its end.
        if (entries.empty()) mine.pop_back();  // the last entry ends the list
        lines.push_back(mine);
        lines.insert(lines.end(), entries.begin(), entries.end());
        return Joined(lines);
    }
    std::string& first = lines[at];
    std::string rest = first.substr(std::strlen(kProgramsKey));
    if (Continued(rest)) {
        // The new entry's trailing backslash leads on to what was the next line. The insertion may
        // move the strings, so first is not used after it.
        lines.insert(lines.begin() + ptrdiff_t(at) + 1, kEntry);
        return Joined(lines);
    }
    // The list on the key's own line (one entry, or none): it moves below.
    first = std::string(kProgramsKey) + "\t\t\t\t\t\t\t      \\";
    bool empty = rest.find_first_not_of(" \t") == std::string::npos;
    std::string mine = kEntry;
    if (empty) mine.pop_back();
    lines.insert(lines.begin() + ptrdiff_t(at) + 1, mine);
    // "programs: foo" becomes three lines: the key, the new entry, and foo, which has no backslash
    // and so ends the list.
    if (!empty) lines.insert(lines.begin() + ptrdiff_t(at) + 2, rest);
    return Joined(lines);
}

int AddToDesktopList() {
    const std::string path = HomeFile(), defaultsPath = DefaultsFile();
    const pc::hostfile::ReadLimit limit = {kLargest};
    std::string user, defaults;
    pc::hostfile::ReadResult r = pc::hostfile::ReadFile(path, user, limit);
    bool made = false;
    // A missing file is the one failure that lets the work go on. EINVAL stands in when no error
    // was given, since the text for 0 would read as success.
    if (!r.opened && r.error != ENOENT) return Fail("cannot read " + path, r.error ? r.error : EINVAL);
    // Writing back a text that was cut short would lose the rest of the user's settings.
    if (r.cut) return Fail("cannot read " + path, EFBIG);
    if (r.opened && r.error) return Fail("cannot read " + path, r.error);
    if (!r.opened || !HasPrograms(user)) {
        pc::hostfile::ReadResult d = pc::hostfile::ReadFile(defaultsPath, defaults, limit);
        if (!d.opened || d.error || d.cut) {
            // Unreadable defaults are fatal only when there is no user file to extend.
            if (!r.opened)
                return Fail("cannot read xscreensaver's defaults " + defaultsPath +
                                " (is xscreensaver installed?)",
                            d.error ? d.error : d.cut ? EFBIG : ENOENT);
            defaults.clear();  // the list is then whirl alone
        }
        defaults = UserFileFromDefaults(defaults);
        if (!r.opened) {
            user = defaults;
            made = true;
        }
    }
    // Checked before anything is written, so a second run leaves the file alone and still reports
    // success.
    if (ListsWhirl(user)) {
        std::printf("whirl: Whirligram is in the programs list of %s already; nothing changed\n",
                    path.c_str());
        return 0;
    }
    // Zero means the file was replaced; another value is the error to report.
    if (int e = pc::hostfile::ReplaceFile(path, AddEntry(user, defaults)))
        return Fail("cannot write " + path, e);
    if (made)
        std::printf("whirl: made %s from %s, with Whirligram first in its programs list\n",
                    path.c_str(), defaultsPath.c_str());
    else
        std::printf("whirl: added Whirligram first to the programs list of %s\n", path.c_str());
    return 0;
}

}  // namespace saverlist
