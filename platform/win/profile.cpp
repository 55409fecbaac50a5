// Profile functions with the semantics of the system's own: a missing file
// or key gives the default, names match in any case, blanks round names and
// values are dropped, CR LF and LF files read alike, and writing keeps every
// other line in place, adding a key at the end of its section and a new
// section at the end of the file.
#include "platform/win/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/pc/host_file.h"
#include "platform/pc/settings.h"
#include "platform/win/host.h"

namespace win {

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

// "[name]" gives true and the name; anything else false.
bool SectionLine(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// "key=value" gives true with both trimmed; comments and other lines false.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// The lines [first, end) of section's body; first = npos when it is missing.
void FindSection(const ProfileText& p, const std::string& section, size_t& first, size_t& end) {
    first = end = std::string::npos;
    std::string name;
    for (size_t i = 0; i < p.lines.size(); ++i) {
        if (!SectionLine(p.lines[i], name)) continue;
        if (first != std::string::npos) {
            end = i;
            return;
        }
        if (SameName(name, section)) first = i + 1;
    }
    if (first != std::string::npos) end = p.lines.size();
}

}  // namespace

ProfileText ParseProfile(const std::string& bytes) {
    ProfileText p;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            p.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        p.lines.push_back(line);
    }
    return p;
}

std::string ProfileBytes(const ProfileText& p) {
    std::string out;
    for (const std::string& l : p.lines) out += l + "\r\n";
    return out;
}

bool ProfileLookup(const ProfileText& p, const std::string& section, const std::string& key,
                   std::string& value) {
    size_t first, end;
    FindSection(p, section, first, end);
    if (first == std::string::npos) return false;
    std::string k, v;
    for (size_t i = first; i < end; ++i) {
        if (KeyLine(p.lines[i], k, v) && SameName(k, key)) {
            // a value in matching quotes loses them
            if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
                v = v.substr(1, v.size() - 2);
            value = v;
            return true;
        }
    }
    return false;
}

void ProfileSet(ProfileText& p, const std::string& section, const char* key, const char* value) {
    size_t first, end;
    FindSection(p, section, first, end);
    if (!key) {
        if (first != std::string::npos)
            p.lines.erase(p.lines.begin() + long(first - 1), p.lines.begin() + long(end));
        return;
    }
    if (first == std::string::npos) {
        if (!value) return;
        if (!p.lines.empty() && !Trim(p.lines.back()).empty()) p.lines.push_back("");
        p.lines.push_back("[" + section + "]");
        p.lines.push_back(std::string(key) + "=" + value);
        return;
    }
    std::string k, v;
    for (size_t i = first; i < end; ++i) {
        if (KeyLine(p.lines[i], k, v) && SameName(k, key)) {
            if (value)
                p.lines[i] = k + "=" + value;  // the key keeps its spelling
            else
                p.lines.erase(p.lines.begin() + long(i));
            return;
        }
    }
    if (!value) return;
    size_t at = end;
    while (at > first && Trim(p.lines[at - 1]).empty()) --at;
    p.lines.insert(p.lines.begin() + long(at), std::string(key) + "=" + value);
}

std::string ProfilePath(const std::string& file) {
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos) return file;
    return WindowsDirectory() + "/" + file;
}

namespace {

// The folders made on the way are the user's alone: the profile files in
// them hold the saver's password record. Folders that exist keep their mode.
bool MakeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// A profile file is read up to this size. One that is larger is never
// written back, so what lies beyond is not lost.
constexpr size_t kProfileBytes = 1 << 20;

// The file's lines. A missing file reads as empty; an error says why an
// existing one could not be read whole (0 when it could).
ProfileText ReadProfileFile(const std::string& file, int& error) {
    std::string bytes;
    pc::hostfile::ReadResult r = pc::hostfile::ReadFile(ProfilePath(file), bytes, {kProfileBytes});
    error = r.error == ENOENT ? 0 : r.error ? r.error : r.cut ? EFBIG : 0;
    return ParseProfile(bytes);
}

ProfileText ReadProfileFile(const std::string& file) {
    int error = 0;
    return ReadProfileFile(file, error);
}

// The system's error number for a failed read or replacement.
DWORD WindowsError(int e) {
    switch (e) {
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EFBIG:
            return ERROR_FILE_TOO_LARGE;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EIO:
            return ERROR_WRITE_FAULT;
        case EWOULDBLOCK:  // another program held the file's lock too long
            return ERROR_SHARING_VIOLATION;
        default:  // no permission, a folder or some other kind of file in the way
            return ERROR_ACCESS_DENIED;
    }
}

// What the last failed call left for GetLastError.
DWORD lastError = ERROR_SUCCESS;

// The digits of a number as the system reads them: from the first 29
// characters of the value (what its own buffer holds), an optional sign,
// decimal or 0x hexadecimal, up to the first character that is no digit.
// A number beyond 32 bits stops at the largest one (the smallest when
// negative) rather than wrapping round into another.
UINT ProfileNumber(const std::string& text) {
    const std::string value = text.substr(0, 29);
    const char* s = value.c_str();
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    uint64_t v = 0;
    const uint64_t top = negative ? uint64_t(1) << 31 : 0xFFFFFFFFu;
    auto add = [&](unsigned base, unsigned digit) {
        v = std::min<uint64_t>(v * base + digit, top);
    };
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        for (s += 2; std::isxdigit(uint8_t(*s)); ++s)
            add(16, unsigned(std::isdigit(uint8_t(*s)) ? *s - '0'
                                                       : std::tolower(uint8_t(*s)) - 'a' + 10));
    } else {
        for (; std::isdigit(uint8_t(*s)); ++s) add(10, unsigned(*s - '0'));
    }
    return negative ? UINT(0u - uint32_t(v)) : UINT(v);
}

struct Override {
    std::string file, section, key, value;
};
std::vector<Override>& Overrides() {
    static std::vector<Override> overrides;
    return overrides;
}

// One read-modify-write of a profile file, under the file's update lock so
// that a program writing at the same time builds on this one's result or
// this one on its: the file is read, changed and replaced once, the whole
// change or none of it. A new file is the user's alone (it may hold the
// password record); an existing one keeps its mode.
template <class Change>
BOOL UpdateProfileFile(const std::string& file, Change change) {
    const std::string path = ProfilePath(file);
    pc::hostfile::UpdateLock lock(path);
    int error = lock.error;
    // A file that cannot be read whole is left alone: writing back what
    // could be read would lose the rest.
    ProfileText p;
    if (!error) p = ReadProfileFile(file, error);
    if (!error) {
        change(p);
        error = pc::hostfile::ReplaceFile(path, ProfileBytes(p), 0600);
    }
    if (error) {
        lastError = WindowsError(error);
        return FALSE;
    }
    return TRUE;
}

// What a read sees: the file with this run's overrides laid over it.
ProfileText ReadProfileForLookup(const std::string& file) {
    ProfileText p = ReadProfileFile(file);
    for (const Override& o : Overrides())
        if (SameName(ProfilePath(o.file), ProfilePath(file)))
            ProfileSet(p, o.section, o.key.c_str(), o.value.c_str());
    return p;
}

}  // namespace

void OverrideProfileValue(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& value) {
    Overrides().push_back({file, section, key, value});
}

std::string WindowsDirectory() {
    std::string dir;
    if (std::string w = pc::settings::WindowsDirectory(); !w.empty()) {
        dir = w;
    } else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        dir = std::string(x) + "/zinewerks/windows";
    } else {
        const char* home = std::getenv("HOME");
        dir = std::string(home && *home ? home : ".") + "/.config/zinewerks/windows";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    MakeDirs(dir);
    return dir;
}

}  // namespace win

using namespace win;

DWORD WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR out,
                                     DWORD size, LPCSTR file) {
    if (!out || size == 0 || !file || !section || !key) {
        if (out && size) out[0] = 0;
        return 0;
    }
    std::string value;
    if (!ProfileLookup(ReadProfileForLookup(file), section, key, value)) {
        value = deflt ? deflt : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = 0;
    return DWORD(n);
}

UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT deflt, LPCSTR file) {
    if (!section || !key || !file) return UINT(deflt);
    std::string value;
    if (!ProfileLookup(ReadProfileForLookup(file), section, key, value) || value.empty())
        return UINT(deflt);
    // leading digits count; "7 lines" is 7, "seven" is 0
    return ProfileNumber(value);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!file) return FALSE;
    if (!section) return TRUE;  // a flush: nothing is cached
    return UpdateProfileFile(file, [&](ProfileText& p) { ProfileSet(p, section, key, value); });
}

DWORD WINAPI GetPrivateProfileSection(LPCSTR section, LPSTR out, DWORD size, LPCSTR file) {
    if (!out || size < 2 || !section || !file) {
        if (out && size) out[0] = 0;
        return 0;
    }
    const ProfileText p = ReadProfileForLookup(file);
    std::string list;
    size_t first, end;
    FindSection(p, section, first, end);
    for (size_t i = first; first != std::string::npos && i < end; ++i) {
        std::string t = Trim(p.lines[i]);
        if (!t.empty()) list += t + '\0';
    }
    // What does not fit is cut at a line's end and the answer is size - 2.
    if (list.size() + 1 > size) {
        size_t cut = list.rfind('\0', size - 2);
        list.resize(cut == std::string::npos ? 0 : cut + 1);
        std::memcpy(out, list.data(), list.size());
        std::memset(out + list.size(), 0, size - list.size());
        return size - 2;
    }
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = 0;
    return DWORD(list.size());
}

BOOL WINAPI WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file) {
    if (!file || !section) return FALSE;
    std::vector<std::string> body;
    for (const char* l = lines; l && *l; l += std::strlen(l) + 1) body.push_back(l);
    return UpdateProfileFile(file, [&](ProfileText& p) {
        size_t first, end;
        FindSection(p, section, first, end);
        if (first == std::string::npos) {
            if (!p.lines.empty() && !Trim(p.lines.back()).empty()) p.lines.push_back("");
            p.lines.push_back("[" + std::string(section) + "]");
            p.lines.insert(p.lines.end(), body.begin(), body.end());
            return;
        }
        // The blank lines before the next section stay.
        size_t last = end;
        while (last > first && Trim(p.lines[last - 1]).empty()) --last;
        p.lines.erase(p.lines.begin() + long(first), p.lines.begin() + long(last));
        p.lines.insert(p.lines.begin() + long(first), body.begin(), body.end());
    });
}

DWORD WINAPI GetLastError() {
    return lastError;
}

void WINAPI SetLastError(DWORD error) {
    lastError = error;
}

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size) {
    std::string dir = WindowsDirectory();
    if (!buffer || size <= dir.size()) return UINT(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return UINT(dir.size());
}
