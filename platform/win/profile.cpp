// Profile functions with the semantics of the system's own: a missing file
// or key gives the default, names match in any case, blanks round names and
// values are dropped, CR LF and LF files read alike, and writing keeps every
// other line in place, adding a key at the end of its section and a new
// section at the end of the file.
#include "platform/win/profile.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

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

bool MakeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

ProfileText ReadProfileFile(const std::string& file) {
    std::ifstream in(ProfilePath(file), std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseProfile(ss.str());
}

struct Override {
    std::string file, section, key, value;
};
std::vector<Override>& Overrides() {
    static std::vector<Override> overrides;
    return overrides;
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
    const char* s = value.c_str();
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    uint32_t v = 0;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        for (s += 2; std::isxdigit(uint8_t(*s)); ++s)
            v = v * 16 + uint32_t(std::isdigit(uint8_t(*s)) ? *s - '0'
                                                            : std::tolower(uint8_t(*s)) - 'a' + 10);
    } else {
        for (; std::isdigit(uint8_t(*s)); ++s) v = v * 10 + uint32_t(*s - '0');
    }
    return negative ? UINT(0u - v) : UINT(v);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!file) return FALSE;
    if (!section) return TRUE;  // a flush: nothing is cached
    ProfileText p = ReadProfileFile(file);
    ProfileSet(p, section, key, value);
    std::string path = ProfilePath(file);
    std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << ProfileBytes(p);
        if (!out.good()) return FALSE;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0 ? TRUE : FALSE;
}
