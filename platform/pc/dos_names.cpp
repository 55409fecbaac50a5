// DOS short names for host files and folders.
#include "platform/pc/dos_names.h"

#include <cstring>

namespace pc::dos {

namespace {

// A character a DOS name may hold as it is (after upper-casing).
bool Allowed(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Up-cases `part` and keeps its allowed characters; spaces and dots go, any
// other character becomes '_'. Says whether anything but the case changed.
std::string DosPart(const std::string& part, bool& lossy) {
    std::string out;
    for (char c : part) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (Allowed(c)) {
            out += c;
        } else {
            lossy = true;
            if (c != ' ' && c != '.') out += '_';
        }
    }
    return out;
}

}  // namespace

std::string ShortName(const std::string& hostName) {
    std::string name = hostName;
    bool lossy = false;
    size_t lead = name.find_first_not_of('.');
    if (lead == std::string::npos) return "_";
    if (lead > 0) {
        lossy = true;
        name.erase(0, lead);
    }
    size_t dot = name.rfind('.');
    std::string base = DosPart(name.substr(0, dot), lossy);
    std::string ext = dot == std::string::npos ? "" : DosPart(name.substr(dot + 1), lossy);
    if (base.empty()) base.push_back('_');
    if (base.size() > 8 || ext.size() > 3) lossy = true;
    if (lossy) {
        if (base.size() > 6) base.resize(6);
        base += "~1";
    }
    if (ext.size() > 3) ext.resize(3);
    if (!ext.empty()) base += "." + ext;
    return base;
}

std::string PcPath(const std::string& hostPath) {
    std::string path = hostPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ShortName(path);
    std::string folder = path.substr(0, slash);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    std::string out = hostPath[0] == '/' ? "C:\\" : "";
    if (!folder.empty()) {
        size_t up = folder.rfind('/');
        out += ShortName(up == std::string::npos ? folder : folder.substr(up + 1));
        out += '\\';
    }
    out += ShortName(path.substr(slash + 1));
    return out;
}

}  // namespace pc::dos
