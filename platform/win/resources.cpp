// The program's resources: its .rc script read at start-up (string table,
// dialog templates, icons), and LoadString and LoadIcon over them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/win/resources.h"

#include "platform/win/host.h"

namespace win {

namespace {

struct Token {
    enum Type { End, Name, Number, String, Punct } type = End;
    std::string text;
    long value = 0;
    int line = 0;
};

struct Symbol {
    const char* name;
    long value;
};
const Symbol kWindowsSymbols[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},           {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},     {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},         {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},       {"WS_SYSMENU", WS_SYSMENU},
    {"WS_GROUP", WS_GROUP},           {"WS_TABSTOP", WS_TABSTOP},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},   {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_OWNERDRAW", BS_OWNERDRAW},   {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},         {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},             {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"ES_LEFT", ES_LEFT},             {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"IDOK", IDOK},
    {"IDCANCEL", IDCANCEL},
};

class RcReader {
public:
    RcReader(const std::function<bool(const std::string&, std::string&)>& open, Resources& out)
        : open_(open), out_(out) {
        for (const Symbol& s : kWindowsSymbols) symbols_[s.name] = s.value;
    }

    bool Run(const std::string& text, std::string& error) {
        if (!Tokenize(text, 0)) {
            error = error_;
            return false;
        }
        pos_ = 0;
        while (Peek().type != Token::End) {
            if (!Statement()) {
                error = error_;
                return false;
            }
        }
        return true;
    }

private:
    const std::function<bool(const std::string&, std::string&)>& open_;
    Resources& out_;
    std::map<std::string, long> symbols_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    std::string error_;
    int depth_ = 0;

    bool Fail(const std::string& why, int line) {
        error_ = "resource script line " + std::to_string(line) + ": " + why;
        return false;
    }

    // Turns the script into tokens; preprocessor lines are handled here.
    bool Tokenize(const std::string& s, int depth) {
        if (depth > 4) return Fail("includes nest too deep", 0);
        int line = 1;
        size_t i = 0, n = s.size();
        bool lineStart = true;
        while (i < n) {
            char c = s[i];
            if (c == '\n') {
                ++line;
                ++i;
                lineStart = true;
                continue;
            }
            if (std::isspace(uint8_t(c))) {
                ++i;
                continue;
            }
            if (c == '/' && i + 1 < n && s[i + 1] == '/') {
                while (i < n && s[i] != '\n') ++i;
                continue;
            }
            if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                size_t e = s.find("*/", i + 2);
                for (size_t k = i; k < (e == std::string::npos ? n : e); ++k) line += s[k] == '\n';
                i = e == std::string::npos ? n : e + 2;
                continue;
            }
            if (c == '#' && lineStart) {
                size_t e = s.find('\n', i);
                std::string directive = s.substr(i, e == std::string::npos ? std::string::npos : e - i);
                if (!directive.empty() && directive.back() == '\r') directive.pop_back();
                if (!Directive(directive, line, depth)) return false;
                i = e == std::string::npos ? n : e;
                continue;
            }
            lineStart = false;
            Token t;
            t.line = line;
            if (c == '"') {
                t.type = Token::String;
                ++i;
                for (;;) {
                    if (i >= n || s[i] == '\n') return Fail("unterminated string", line);
                    char d = s[i++];
                    if (d == '"') {
                        if (i < n && s[i] == '"') {
                            t.text += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (d == '\\' && i < n) {
                        char e = s[i++];
                        if (e == 'n') t.text += '\n';
                        else if (e == 't') t.text += '\t';
                        else if (e == 'r') t.text += '\r';
                        else t.text += e;
                        continue;
                    }
                    t.text += d;
                }
            } else if (std::isdigit(uint8_t(c))) {
                t.type = Token::Number;
                size_t e = i;
                while (e < n && std::isalnum(uint8_t(s[e]))) ++e;
                std::string num = s.substr(i, e - i);
                if (!num.empty() && (num.back() == 'L' || num.back() == 'l')) num.pop_back();
                char* end = nullptr;
                t.value = std::strtol(num.c_str(), &end, 0);
                if (!end || *end) return Fail("bad number " + num, line);
                t.text = num;
                i = e;
            } else if (std::isalpha(uint8_t(c)) || c == '_') {
                t.type = Token::Name;
                size_t e = i;
                while (e < n && (std::isalnum(uint8_t(s[e])) || s[e] == '_')) ++e;
                t.text = s.substr(i, e - i);
                i = e;
            } else if (std::strchr(",|-+(){}", c)) {
                t.type = Token::Punct;
                t.text = std::string(1, c);
                ++i;
            } else {
                return Fail(std::string("unexpected character '") + c + "'", line);
            }
            tokens_.push_back(t);
        }
        if (depth == 0) {
            Token end;
            end.line = line;
            tokens_.push_back(end);
        }
        return true;
    }

    bool Directive(const std::string& d, int line, int depth) {
        std::string body = d.substr(1);
        size_t a = body.find_first_not_of(" \t");
        body = a == std::string::npos ? "" : body.substr(a);
        if (body.rfind("include", 0) == 0) {
            size_t q = body.find('"');
            if (q == std::string::npos) return true;  // <windows.h>: the layer knows its names
            size_t e = body.find('"', q + 1);
            if (e == std::string::npos) return Fail("bad #include", line);
            std::string content;
            if (!open_(body.substr(q + 1, e - q - 1), content)) return Fail("cannot include " + body, line);
            std::vector<Token> keep;
            keep.swap(tokens_);
            bool ok = Tokenize(content, depth + 1);
            keep.insert(keep.end(), tokens_.begin(), tokens_.end());
            tokens_.swap(keep);
            return ok;
        }
        if (body.rfind("define", 0) == 0) {
            size_t p = 6;
            while (p < body.size() && (body[p] == ' ' || body[p] == '\t')) ++p;
            size_t e = p;
            while (e < body.size() && (std::isalnum(uint8_t(body[e])) || body[e] == '_')) ++e;
            std::string name = body.substr(p, e - p);
            std::string rest = body.substr(e);
            size_t r = rest.find_first_not_of(" \t(");
            if (name.empty()) return Fail("bad #define", line);
            if (r == std::string::npos) {
                symbols_[name] = 0;
                return true;
            }
            rest = rest.substr(r);
            if (rest.rfind("//", 0) == 0) {
                symbols_[name] = 0;
                return true;
            }
            char* end = nullptr;
            long v = std::strtol(rest.c_str(), &end, 0);
            if (end != rest.c_str()) {
                symbols_[name] = v;
            } else {
                size_t k = 0;
                while (k < rest.size() && (std::isalnum(uint8_t(rest[k])) || rest[k] == '_')) ++k;
                auto it = symbols_.find(rest.substr(0, k));
                if (it != symbols_.end()) symbols_[name] = it->second;
            }
            return true;
        }
        return true;  // #pragma, #if and friends: nothing the layer needs
    }

    const Token& Peek() const { return tokens_[pos_]; }
    const Token& Next() {
        const Token& t = tokens_[pos_];
        if (t.type != Token::End) ++pos_;
        return t;
    }
    bool IsPunct(const char* p) const { return Peek().type == Token::Punct && Peek().text == p; }
    bool IsName(const char* n) const { return Peek().type == Token::Name && Peek().text == n; }
    bool Comma() {
        if (IsPunct(",")) {
            Next();
            return true;
        }
        return false;
    }

    bool Value(long& v) {
        const Token& t = Peek();
        if (t.type == Token::Punct && (t.text == "-" || t.text == "+")) {
            bool neg = Next().text == "-";
            if (!Value(v)) return false;
            if (neg) v = -v;
            return true;
        }
        if (t.type == Token::Punct && t.text == "(") {
            Next();
            if (!Expression(0, v)) return false;
            if (!IsPunct(")")) return Fail("missing )", Peek().line);
            Next();
            return true;
        }
        if (t.type == Token::Number) {
            v = Next().value;
            return true;
        }
        if (t.type == Token::Name) {
            auto it = symbols_.find(t.text);
            if (it == symbols_.end()) return Fail("unknown name " + t.text, t.line);
            Next();
            v = it->second;
            return true;
        }
        return Fail("a number was expected", t.line);
    }

    // Terms joined by |, + and -, with NOT x clearing x from `base`.
    bool Expression(long base, long& v) {
        v = base;
        bool first = true;
        char op = '|';
        for (;;) {
            bool negate = false;
            if (IsName("NOT")) {
                Next();
                negate = true;
            }
            long term = 0;
            if (!Value(term)) return false;
            if (negate) v &= ~term;
            else if (op == '+') v += term;
            else if (op == '-' && !first) v -= term;
            else v |= term;
            first = false;
            if (IsPunct("|") || IsPunct("+") || IsPunct("-")) {
                op = Next().text[0];
                continue;
            }
            return true;
        }
    }

    bool Text(std::string& s) {
        if (Peek().type != Token::String) return Fail("a string was expected", Peek().line);
        s = Next().text;
        return true;
    }

    bool Begin() {
        if (IsName("BEGIN") || IsPunct("{")) {
            Next();
            return true;
        }
        return Fail("BEGIN was expected", Peek().line);
    }
    bool AtEnd() const { return IsName("END") || IsPunct("}"); }

    bool Statement() {
        if (++depth_ > 1) return Fail("nesting", Peek().line);
        bool ok = StatementBody();
        --depth_;
        return ok;
    }

    bool StatementBody() {
        const Token first = Next();
        if (first.type == Token::Name && first.text == "STRINGTABLE") return StringTable();
        std::string name;
        if (first.type == Token::Number) {
            name = "#" + std::to_string(first.value);
        } else if (first.type == Token::Name) {
            auto it = symbols_.find(first.text);
            name = it != symbols_.end() ? "#" + std::to_string(it->second) : first.text;
        } else if (first.type == Token::String) {
            name = first.text;
        } else {
            return Fail("a resource was expected", first.line);
        }
        const Token kind = Next();
        if (kind.type != Token::Name) return Fail("a resource type was expected", kind.line);
        if (kind.text == "ICON") {
            std::string file;
            if (!Text(file)) return false;
            std::string bytes, err;
            if (!open_(file, bytes)) return Fail("cannot open " + file, kind.line);
            Icon icon;
            if (!ReadIco(bytes, icon, err)) return Fail(file + ": " + err, kind.line);
            out_.icons[name] = std::move(icon);
            return true;
        }
        if (kind.text == "DIALOG" || kind.text == "DIALOGEX") return Dialog(name);
        return Fail("resource type " + kind.text + " is not supported", kind.line);
    }

    bool StringTable() {
        while (Peek().type == Token::Name && !IsName("BEGIN")) Next();  // memory options
        if (!Begin()) return false;
        while (!AtEnd()) {
            if (Peek().type == Token::End) return Fail("END was expected", Peek().line);
            long id = 0;
            if (!Value(id)) return false;
            Comma();
            std::string s;
            if (!Text(s)) return false;
            if (id < 0 || id > 65535) return Fail("string id out of range", Peek().line);
            out_.strings[int(id)] = s;
        }
        Next();
        return true;
    }

    bool Numbers(long* v, int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !Comma()) return Fail("a comma was expected", Peek().line);
            if (!Value(v[i])) return false;
        }
        return true;
    }

    bool Dialog(const std::string& name) {
        DialogTemplate d;
        d.name = name;
        while (Peek().type == Token::Name && !IsName("STYLE") && !IsName("CAPTION") && !IsName("FONT") &&
               !IsName("BEGIN") && !IsName("EXSTYLE") && symbols_.count(Peek().text) == 0)
            Next();  // memory options
        long box[4];
        if (!Numbers(box, 4)) return false;
        d.x = int(box[0]);
        d.y = int(box[1]);
        d.cx = int(box[2]);
        d.cy = int(box[3]);
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        for (;;) {
            if (IsName("STYLE")) {
                Next();
                long v;
                if (!Expression(0, v)) return false;
                d.style = DWORD(v);
            } else if (IsName("EXSTYLE")) {
                Next();
                long v;
                if (!Expression(0, v)) return false;
            } else if (IsName("CAPTION")) {
                Next();
                if (!Text(d.caption)) return false;
                d.style |= WS_CAPTION;
            } else if (IsName("FONT")) {
                Next();
                long size;
                if (!Value(size) || !Comma() || !Text(d.font)) return Fail("FONT size, \"name\"", Peek().line);
                d.pointSize = int(size);
            } else {
                break;
            }
        }
        if (!Begin()) return false;
        while (!AtEnd()) {
            if (Peek().type == Token::End) return Fail("END was expected", Peek().line);
            DialogItem item;
            if (!Control(item)) return false;
            d.items.push_back(item);
        }
        Next();
        out_.dialogs.push_back(std::move(d));
        return true;
    }

    bool Control(DialogItem& item) {
        const Token kw = Next();
        if (kw.type != Token::Name) return Fail("a control was expected", kw.line);
        const DWORD base = WS_CHILD | WS_VISIBLE;
        struct Short {
            const char* keyword;
            const char* cls;
            DWORD style;
            bool hasText;
        };
        static const Short kShort[] = {
            {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
            {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
            {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
            {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
            {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"COMBOBOX", "COMBOBOX", 0, false},
            {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        };
        long v[4];
        if (kw.text == "CONTROL") {
            if (!Text(item.text) || !Comma()) return Fail("CONTROL \"text\", id, \"class\", style, x, y, cx, cy", kw.line);
            long id;
            if (!Value(id) || !Comma() || !Text(item.cls) || !Comma()) return Fail("CONTROL: id, \"class\"", kw.line);
            item.id = int(id);
            long style;
            if (!Expression(long(base), style) || !Comma() || !Numbers(v, 4)) return false;
            item.style = DWORD(style);
            for (char& c : item.cls) c = char(std::toupper(uint8_t(c)));
        } else if (kw.text == "ICON") {
            const Token& t = Peek();
            if (t.type == Token::String) {
                item.text = Next().text;
            } else {
                long ord;
                if (!Value(ord)) return false;
                item.text = "#" + std::to_string(ord);
            }
            long id;
            if (!Comma() || !Value(id) || !Comma()) return Fail("ICON name, id, x, y", kw.line);
            item.id = int(id);
            item.cls = "STATIC";
            item.style = base | SS_ICON;
            if (!Numbers(v, 2)) return false;
            v[2] = v[3] = 0;
            if (Comma() && !Numbers(v + 2, 2)) return false;
            if (Comma()) {
                long style;
                if (!Expression(long(item.style), style)) return false;
                item.style = DWORD(style);
            }
        } else {
            const Short* s = nullptr;
            for (const Short& k : kShort)
                if (kw.text == k.keyword) s = &k;
            if (!s) return Fail("control " + kw.text + " is not supported", kw.line);
            if (s->hasText && (!Text(item.text) || !Comma())) return Fail(kw.text + " \"text\", id, ...", kw.line);
            long id;
            if (!Value(id) || !Comma()) return Fail(kw.text + ": id expected", kw.line);
            item.id = int(id);
            item.cls = s->cls;
            if (!Numbers(v, 4)) return false;
            item.style = base | s->style;
            if (Comma()) {
                long style;
                if (!Expression(long(item.style), style)) return false;
                item.style = DWORD(style);
                if (Comma()) {
                    long ex;
                    if (!Expression(0, ex)) return false;
                }
            }
        }
        item.x = int(v[0]);
        item.y = int(v[1]);
        item.cx = int(v[2]);
        item.cy = int(v[3]);
        return true;
    }
};

uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

}  // namespace

Resources& resources() {
    static Resources r;
    return r;
}

bool ParseRc(const std::string& text, const std::function<bool(const std::string&, std::string&)>& open,
             Resources& out, std::string& error) {
    RcReader reader(open, out);
    return reader.Run(text, error);
}

bool ReadIco(const std::string& b, Icon& out, std::string& error) {
    auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    if (b.size() < 22 || Le16(b, 0) != 0 || Le16(b, 2) != 1 || Le16(b, 4) == 0) return fail("not an icon file");
    uint32_t size = Le32(b, 14), offset = Le32(b, 18);
    if (offset > b.size() || size > b.size() - offset || size < 40) return fail("icon image out of the file");
    std::string img = b.substr(offset, size);
    if (Le32(img, 0) < 40) return fail("icon image is not a bitmap");
    int32_t w = int32_t(Le32(img, 4)), h2 = int32_t(Le32(img, 8));
    uint16_t bits = Le16(img, 14);
    if (w <= 0 || w > 256 || h2 <= 0 || h2 > 512 || h2 % 2) return fail("icon size out of range");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return fail("icon colour depth not supported");
    int h = h2 / 2;
    uint32_t colors = Le32(img, 32);
    if (bits <= 8 && (colors == 0 || colors > (1u << bits))) colors = 1u << bits;
    if (bits > 8) colors = 0;
    size_t pal = Le32(img, 0);
    if (pal > img.size()) return fail("icon header too long");
    size_t xorAt = pal + size_t(colors) * 4;
    size_t xorStride = ((size_t(w) * bits + 31) / 32) * 4;
    size_t andStride = ((size_t(w) + 31) / 32) * 4;
    size_t andAt = xorAt + xorStride * size_t(h);
    if (andAt + andStride * size_t(h) > img.size()) return fail("icon bits missing");
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), 0);
    out.opaque.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        size_t row = xorAt + size_t(h - 1 - y) * xorStride;
        size_t mrow = andAt + size_t(h - 1 - y) * andStride;
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = 0;
            bool transparent = (uint8_t(img[mrow + size_t(x) / 8]) >> (7 - x % 8)) & 1;
            if (bits <= 8) {
                size_t bit = size_t(x) * bits;
                uint32_t idx = (uint8_t(img[row + bit / 8]) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (idx < colors) {
                    size_t p = pal + idx * 4;
                    rgb = uint32_t(uint8_t(img[p + 2])) << 16 | uint32_t(uint8_t(img[p + 1])) << 8 | uint8_t(img[p]);
                }
            } else {
                size_t p = row + size_t(x) * (bits / 8);
                rgb = uint32_t(uint8_t(img[p + 2])) << 16 | uint32_t(uint8_t(img[p + 1])) << 8 | uint8_t(img[p]);
                if (bits == 32 && uint8_t(img[p + 3]) < 128) transparent = true;
            }
            size_t k = size_t(y) * size_t(w) + size_t(x);
            out.pixels[k] = rgb;
            out.opaque[k] = transparent ? 0 : 1;
        }
    }
    return true;
}

std::string ResourceName(LPCSTR name) {
    if (!name) return "";
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    if (name[0] == '#') return name;
    return name;
}

const DialogTemplate* FindTemplate(LPCSTR name) {
    std::string n = ResourceName(name);
    for (const DialogTemplate& d : resources().dialogs) {
        if (d.name.size() != n.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::toupper(uint8_t(d.name[i])) == std::toupper(uint8_t(n[i]));
        if (same) return &d;
    }
    return nullptr;
}

const Icon* FindIcon(const std::string& name) {
    auto it = resources().icons.find(name);
    return it == resources().icons.end() ? nullptr : &it->second;
}

bool LoadResourceBundle(const ResourceFile* files, size_t count, const char* rcName, std::string& error) {
    auto open = [&](const std::string& name, std::string& content) {
        for (size_t i = 0; i < count; ++i) {
            if (name == files[i].name) {
                content.assign(reinterpret_cast<const char*>(files[i].data), files[i].size);
                return true;
            }
        }
        return false;
    };
    std::string script;
    if (!open(rcName, script)) {
        error = std::string("no resource script ") + rcName;
        return false;
    }
    Resources fresh;
    if (!ParseRc(script, open, fresh, error)) return false;
    resources() = std::move(fresh);
    return true;
}

}  // namespace win

using namespace win;

int WINAPI LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    auto it = resources().strings.find(int(id));
    if (it == resources().strings.end()) {
        buffer[0] = 0;
        return 0;
    }
    size_t n = std::min(it->second.size(), size_t(size) - 1);
    std::memcpy(buffer, it->second.data(), n);
    buffer[n] = 0;
    return int(n);
}

HICON WINAPI LoadIcon(HINSTANCE, LPCSTR name) {
    const Icon* icon = FindIcon(ResourceName(name));
    return reinterpret_cast<HICON>(const_cast<Icon*>(icon));
}
