// The reader of a program's .rc script: a tokenizer that handles #include
// and #define, expressions of names and numbers joined by | + - and NOT, and
// the statements the layer uses (STRINGTABLE, ICON, DIALOG with its controls).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/win/resources.h"

namespace win {

namespace {

// A default-constructed Token is the End mark, which is how Tokenize makes the one that closes the
// list. A string's text is held without its quotes and with its escapes resolved. The line serves
// the error messages and is counted within the file the token came from, so it starts again at 1
// in an included file.
struct Token {
    enum Type { End, Name, Number, String, Punct } type = End;
    std::string text;
    int64_t value = 0;
    int line = 0;
};

struct Symbol {
    const char* name;
    int64_t value;
};
// A style or id that a script uses without defining it has to be in this table, otherwise Value
// stops with "unknown name". The constructor loads these rows before the script is read, so a
// #define of the same name replaces the value here.
const Symbol kWindowsSymbols[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"ES_LEFT", ES_LEFT},
    {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"IDOK", IDOK},
    {"IDCANCEL", IDCANCEL},
};

// Every control of a dialog is a shown child window.
constexpr DWORD kItemBase = WS_CHILD | WS_VISIBLE;

// The short forms of controls: keyword, class, style and whether a text comes first.
struct ShortControlForm {
    const char* keyword;
    const char* cls;
    DWORD style;
    bool hasText;
};
// Keywords must match exactly, in upper case. CONTROL and ICON are missing on purpose: their
// arguments come in a different order, so Control sends them to readers of their own. COMBOBOX has
// no style bits here, so its kind, such as CBS_DROPDOWNLIST, comes from the script's own style
// argument.
const ShortControlForm kShortControls[] = {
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

// Works in two passes. Tokenize turns the whole script and its includes into one flat token list
// and collects the #defines; then the statement readers walk that list by recursive descent and
// put what they find into the Resources. Each reader returns false after Fail has set error_, and
// Run hands that text to the caller. A reader is meant for one Run, since tokens and symbols are
// not cleared.
class RcReader {
  public:
    RcReader(const std::function<bool(const std::string&, std::string&)>& open, Resources& out)
        : open_(open), out_(out) {
        for (const Symbol& s : kWindowsSymbols) symbols_[s.name] = s.value;
    }

    bool Run(const std::string& text, std::string& error) {
        // All #defines are collected before the first statement is parsed. A name may therefore be
        // defined below its use, and when it is defined twice the last value holds for every
        // statement.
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
    // Both this and out_ are references to the caller's objects, so the reader must not outlive
    // them. The callback gets a file name and fills in the bytes; it serves #include and ICON
    // files alike.
    const std::function<bool(const std::string&, std::string&)>& open_;
    Resources& out_;
    std::map<std::string, int64_t> symbols_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    std::string error_;
    int depth_ = 0;

    // Returns false so that callers can write "return Fail(...)". A later call replaces the
    // message of an earlier one: when Text fails inside GenericControl, the reported error is the
    // form of the whole CONTROL statement at the keyword's line, not "a string was expected".
    bool Fail(const std::string& why, int line) {
        error_ = "resource script line " + std::to_string(line) + ": " + why;
        return false;
    }

    // Turns the script into tokens; preprocessor lines are handled here.
    bool Tokenize(const std::string& s, int depth) {
        // The script itself is depth 0, so includes may nest four deep. This is also what ends a
        // file that includes itself.
        if (depth > 4) return Fail("includes nest too deep", 0);
        int line = 1;
        size_t i = 0, n = s.size();
        bool lineStart = true;
        while (i < n) {
            char c = s[i];
            // Tested before the general blank test, because isspace accepts a newline too and the
            // line count and lineStart would then be missed.
            if (c == '\n') {
                ++line;
                ++i;
                lineStart = true;
                continue;
            }
            // The cast matters: a char above 127 may be negative, and isspace is undefined for
            // negative values other than EOF. The other character tests here cast for the same
            // reason.
            if (std::isspace(uint8_t(c))) {
                ++i;
                continue;
            }
            if (SkipComment(s, i, line)) continue;
            // Blanks and comments leave lineStart set, so an indented directive is still
            // recognised. After any token on the line a # goes to ReadToken, which refuses it.
            if (c == '#' && lineStart) {
                size_t e = s.find('\n', i);
                std::string directive =
                    s.substr(i, e == std::string::npos ? std::string::npos : e - i);
                // In a CR LF file the CR would count as a value: "#define X" would leave Define
                // with the rest "\r", neither a number nor a name, and X would stay undefined
                // instead of becoming 0.
                if (!directive.empty() && directive.back() == '\r') directive.pop_back();
                if (!Directive(directive, line, depth)) return false;
                // Stops on the newline rather than after it, so the loop's own newline case counts
                // the line and sets lineStart again.
                i = e == std::string::npos ? n : e;
                continue;
            }
            lineStart = false;
            Token t;
            t.line = line;
            if (!ReadToken(s, i, t)) return false;
            tokens_.push_back(t);
        }
        // Only the outermost call adds the End token. One from an included file would sit in the
        // middle of the list, and Run would stop there, dropping the rest of the script.
        if (depth == 0) {
            Token end;
            end.line = line;
            tokens_.push_back(end);
        }
        return true;
    }

    // A // comment up to the line end, or a /* */ comment with the lines it
    // spans counted; false when no comment starts at i.
    static bool SkipComment(const std::string& s, size_t& i, int& line) {
        size_t n = s.size();
        if (s[i] != '/' || i + 1 >= n) return false;
        if (s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            return true;
        }
        if (s[i + 1] == '*') {
            // A comment that is never closed runs to the end of the text without an error.
            // Otherwise i lands just after the closing mark, and the newlines in between are added
            // to the line count.
            size_t e = s.find("*/", i + 2);
            for (size_t k = i; k < (e == std::string::npos ? n : e); ++k) line += s[k] == '\n';
            i = e == std::string::npos ? n : e + 2;
            return true;
        }
        return false;
    }

    // The token that starts at i: a string, a number, a name or a punctuation mark.
    bool ReadToken(const std::string& s, size_t& i, Token& t) {
        char c = s[i];
        if (c == '"') return ReadString(s, i, t);
        if (std::isdigit(uint8_t(c))) return ReadNumber(s, i, t);
        if (std::isalpha(uint8_t(c)) || c == '_') {
            t.type = Token::Name;
            size_t e = i;
            while (e < s.size() && (std::isalnum(uint8_t(s[e])) || s[e] == '_')) ++e;
            t.text = s.substr(i, e - i);
            i = e;
            return true;
        }
        if (std::strchr(",|-+(){}", c)) {
            t.type = Token::Punct;
            t.text = std::string(1, c);
            ++i;
            return true;
        }
        return Fail(std::string("unexpected character '") + c + "'", t.line);
    }

    // "" inside is a quote; \n, \t and \r are escapes, a backslash before
    // anything else stands for that character. It ends on its line.
    bool ReadString(const std::string& s, size_t& i, Token& t) {
        size_t n = s.size();
        t.type = Token::String;
        ++i;
        for (;;) {
            if (i >= n || s[i] == '\n') return Fail("unterminated string", t.line);
            char d = s[i++];
            if (d == '"') {
                // A doubled quote is one quote and the string goes on: "a""b" reads as a"b.
                if (i < n && s[i] == '"') {
                    t.text += '"';
                    ++i;
                    continue;
                }
                return true;
            }
            // An escaped quote does not end the string. ICON file names pass through here as well,
            // so "res\main.ico" is read as resmain.ico, while "res/main.ico" stays as it is. An
            // #include name is cut straight from its line and keeps its backslashes.
            if (d == '\\' && i < n) {
                char e = s[i++];
                if (e == 'n')
                    t.text += '\n';
                else if (e == 't')
                    t.text += '\t';
                else if (e == 'r')
                    t.text += '\r';
                else
                    t.text += e;
                continue;
            }
            t.text += d;
        }
    }

    // Decimal, octal or hex, with an L suffix allowed.
    bool ReadNumber(const std::string& s, size_t& i, Token& t) {
        t.type = Token::Number;
        size_t e = i;
        while (e < s.size() && std::isalnum(uint8_t(s[e]))) ++e;
        std::string num = s.substr(i, e - i);
        // L is no hex digit, so dropping it cannot change a hex value.
        if (!num.empty() && (num.back() == 'L' || num.back() == 'l')) num.pop_back();
        char* end = nullptr;
        // Base 0 lets the prefix choose: 0x1F is 31, 010 is 8, 10 is 10. The whole run of letters
        // and digits must convert, so 12ab is an error rather than 12 followed by a name.
        t.value = std::strtoll(num.c_str(), &end, 0);
        if (!end || *end) return Fail("bad number " + num, t.line);
        t.text = num;
        i = e;
        return true;
    }

    bool Directive(const std::string& d, int line, int depth) {
        std::string body = d.substr(1);
        size_t a = body.find_first_not_of(" \t");
        body = a == std::string::npos ? "" : body.substr(a);
        if (body.rfind("include", 0) == 0) return Include(body, line, depth);
        if (body.rfind("define", 0) == 0) return Define(body, line);
        return true;  // #pragma, #if and friends: nothing the layer needs
    }

    // #include "file" reads the file's tokens in place; <windows.h> and the
    // like are skipped, the layer knows their names.
    bool Include(const std::string& body, int line, int depth) {
        size_t q = body.find('"');
        // Without a quote the directive is taken as the <...> form and adds no tokens.
        if (q == std::string::npos) return true;
        size_t e = body.find('"', q + 1);
        if (e == std::string::npos) return Fail("bad #include", line);
        std::string content;
        if (!open_(body.substr(q + 1, e - q - 1), content))
            return Fail("cannot include " + body, line);
        std::vector<Token> keep;
        keep.swap(tokens_);
        bool ok = Tokenize(content, depth + 1);
        keep.insert(keep.end(), tokens_.begin(), tokens_.end());
        tokens_.swap(keep);
        return ok;
    }

    // #define NAME value: a number, a name defined before, or nothing (0).
    bool Define(const std::string& body, int line) {
        // Starts just past the word "define", which is six letters long.
        size_t p = 6;
        while (p < body.size() && (body[p] == ' ' || body[p] == '\t')) ++p;
        size_t e = p;
        while (e < body.size() && (std::isalnum(uint8_t(body[e])) || body[e] == '_')) ++e;
        std::string name = body.substr(p, e - p);
        std::string rest = body.substr(e);
        // An opening parenthesis is skipped along with the blanks, so "(0x10)" is read from the 0
        // and gives 16; strtoll stops at the closing one.
        size_t r = rest.find_first_not_of(" \t(");
        if (name.empty()) return Fail("bad #define", line);
        if (r == std::string::npos) {
            symbols_[name] = 0;
            return true;
        }
        rest = rest.substr(r);
        // A comment directly after the name means there is no value: "#define X // note" makes X
        // 0.
        if (rest.rfind("//", 0) == 0) {
            symbols_[name] = 0;
            return true;
        }
        char* end = nullptr;
        int64_t v = std::strtoll(rest.c_str(), &end, 0);
        if (end != rest.c_str()) {
            symbols_[name] = v;
        } else {
            size_t k = 0;
            while (k < rest.size() && (std::isalnum(uint8_t(rest[k])) || rest[k] == '_')) ++k;
            // The other name is looked up now, so it must have been defined further up, and a
            // later change to it does not carry over. If it is unknown, or the value is a string,
            // no symbol is made and an error comes only when an expression uses the name.
            auto it = symbols_.find(rest.substr(0, k));
            if (it != symbols_.end()) symbols_[name] = it->second;
        }
        return true;
    }
    const Token& Peek() const { return tokens_[pos_]; }
    const Token& Next() {
        const Token& t = tokens_[pos_];
        // The position never moves past the End token, so Peek always has a token to return,
        // however often a reader calls Next at the end of the script.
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

    // Reads a single term: a number, a defined name, either with signs before it, or an expression
    // in parentheses. Operators between terms belong to Expression.
    bool Value(int64_t& v) {
        const Token& t = Peek();
        if (t.type == Token::Punct && (t.text == "-" || t.text == "+")) {
            bool neg = Next().text == "-";
            if (!Value(v)) return false;
            // Goes through Wrap because negating the smallest 64-bit value would overflow; here it
            // comes out unchanged.
            if (neg) v = Wrap(0, v, -1);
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

    // a + sign * b, wrapping around as the resource compiler's own integers
    // did rather than overflowing.
    static int64_t Wrap(int64_t a, int64_t b, int sign) {
        uint64_t ua = uint64_t(a), ub = uint64_t(b);
        return int64_t(sign < 0 ? ua - ub : ua + ub);
    }

    // Terms joined by |, + and -, with NOT x clearing x from `base`.
    bool Expression(int64_t base, int64_t& v) {
        v = base;
        bool first = true;
        char op = '|';
        for (;;) {
            bool negate = false;
            if (IsName("NOT")) {
                Next();
                negate = true;
            }
            int64_t term = 0;
            if (!Value(term)) return false;
            // NOT outweighs the operator before it, so the bits are cleared whether it follows |,
            // + or -.
            if (negate)
                v &= ~term;
            else if (op == '+')
                v = Wrap(v, term, 1);
            else if (op == '-' && !first)
                v = Wrap(v, term, -1);
            else
                v |= term;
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
    // Either closing form ends a block, whichever form opened it.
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
            // A defined name turns into its number: with IDI_MAIN defined as 101, "IDI_MAIN ICON"
            // and "101 ICON" are both stored as "#101", the form IconControl also builds. An
            // undefined name is kept as text.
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
            // A second icon of the same name replaces the first.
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
            // AtEnd is false at the End token as well, so a block that is never closed is reported
            // here by its real cause.
            if (Peek().type == Token::End) return Fail("END was expected", Peek().line);
            int64_t id = 0;
            if (!Value(id)) return false;
            // The comma between id and text is optional.
            Comma();
            std::string s;
            if (!Text(s)) return false;
            if (id < 0 || id > 65535) return Fail("string id out of range", Peek().line);
            out_.strings[int(id)] = s;
        }
        Next();
        return true;
    }

    // Takes commas only between the values and leaves one that follows the last. Callers use that
    // comma to see whether optional arguments come next.
    bool Numbers(int64_t* v, int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !Comma()) return Fail("a comma was expected", Peek().line);
            if (!Value(v[i])) return false;
        }
        return true;
    }

    bool Dialog(const std::string& name) {
        DialogTemplate d;
        d.name = name;
        // Skips words such as DISCARDABLE before the box. A defined symbol stops the loop, because
        // the coordinates themselves may be given by name.
        while (Peek().type == Token::Name && !IsName("STYLE") && !IsName("CAPTION") &&
               !IsName("FONT") && !IsName("BEGIN") && !IsName("EXSTYLE") &&
               symbols_.count(Peek().text) == 0)
            Next();  // memory options
        int64_t box[4];
        if (!Numbers(box, 4)) return false;
        d.x = int(box[0]);
        d.y = int(box[1]);
        d.cx = int(box[2]);
        d.cy = int(box[3]);
        // The style when the script names none. STYLE replaces it whole, while CAPTION adds
        // WS_CAPTION to the style in force when it is read.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        for (;;) {
            if (IsName("STYLE")) {
                Next();
                int64_t v;
                if (!Expression(0, v)) return false;
                d.style = DWORD(v);
            } else if (IsName("EXSTYLE")) {
                Next();
                int64_t v;
                // Parsed only to get past it; the value is not kept.
                if (!Expression(0, v)) return false;
            } else if (IsName("CAPTION")) {
                Next();
                if (!Text(d.caption)) return false;
                d.style |= WS_CAPTION;
            } else if (IsName("FONT")) {
                Next();
                int64_t size;
                if (!Value(size) || !Comma() || !Text(d.font))
                    return Fail("FONT size, \"name\"", Peek().line);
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
        // Stored only once its END has been reached, so a dialog that fails halfway leaves nothing
        // in out_.
        out_.dialogs.push_back(std::move(d));
        return true;
    }

    // The keyword picks the reader. Each one fills the item's text, class, id and style, and must
    // set all four numbers of v before it returns true.
    bool Control(DialogItem& item) {
        const Token kw = Next();
        if (kw.type != Token::Name) return Fail("a control was expected", kw.line);
        int64_t v[4];
        bool ok = kw.text == "CONTROL" ? GenericControl(kw, item, v)
                  : kw.text == "ICON"  ? IconControl(kw, item, v)
                                       : ShortControl(kw, item, v);
        if (!ok) return false;
        item.x = int(v[0]);
        item.y = int(v[1]);
        item.cx = int(v[2]);
        item.cy = int(v[3]);
        return true;
    }

    // CONTROL "text", id, "class", style, x, y, cx, cy
    bool GenericControl(const Token& kw, DialogItem& item, int64_t* v) {
        if (!Text(item.text) || !Comma())
            return Fail("CONTROL \"text\", id, \"class\", style, x, y, cx, cy", kw.line);
        int64_t id;
        if (!Value(id) || !Comma() || !Text(item.cls) || !Comma())
            return Fail("CONTROL: id, \"class\"", kw.line);
        item.id = int(id);
        int64_t style;
        // kItemBase is the starting value, so the script's style adds to it and the control is a
        // visible child unless NOT takes a bit away.
        if (!Expression(int64_t(kItemBase), style) || !Comma() || !Numbers(v, 4)) return false;
        item.style = DWORD(style);
        // Class names are stored in upper case, so "Button" here equals the "BUTTON" of the short
        // forms.
        for (char& c : item.cls) c = char(std::toupper(uint8_t(c)));
        return true;
    }

    // ICON name, id, x, y [, cx, cy [, style]]
    bool IconControl(const Token& kw, DialogItem& item, int64_t* v) {
        const Token& t = Peek();
        if (t.type == Token::String) {
            item.text = Next().text;
        } else {
            int64_t ord;
            if (!Value(ord)) return false;
            // The same "#number" form under which StatementBody files an icon, so the text can
            // serve as the key of that icon.
            item.text = "#" + std::to_string(ord);
        }
        int64_t id;
        if (!Comma() || !Value(id) || !Comma()) return Fail("ICON name, id, x, y", kw.line);
        item.id = int(id);
        item.cls = "STATIC";
        item.style = kItemBase | SS_ICON;
        if (!Numbers(v, 2)) return false;
        // Size and style are optional: "ICON 101, 5, 10, 20" gives text "#101", id 5, position 10,
        // 20 and size 0, 0. Without a comma after y the second Comma below finds none either, and
        // the default style stays.
        v[2] = v[3] = 0;
        if (Comma() && !Numbers(v + 2, 2)) return false;
        if (Comma()) {
            int64_t style;
            if (!Expression(int64_t(item.style), style)) return false;
            item.style = DWORD(style);
        }
        return true;
    }

    // LTEXT "text", id, x, y, cx, cy [, style [, exstyle]] and the others of kShortControls.
    bool ShortControl(const Token& kw, DialogItem& item, int64_t* v) {
        const ShortControlForm* s = nullptr;
        for (const ShortControlForm& k : kShortControls)
            if (kw.text == k.keyword) s = &k;
        if (!s) return Fail("control " + kw.text + " is not supported", kw.line);
        if (s->hasText && (!Text(item.text) || !Comma()))
            return Fail(kw.text + " \"text\", id, ...", kw.line);
        int64_t id;
        if (!Value(id) || !Comma()) return Fail(kw.text + ": id expected", kw.line);
        item.id = int(id);
        item.cls = s->cls;
        if (!Numbers(v, 4)) return false;
        item.style = kItemBase | s->style;
        if (Comma()) {
            int64_t style;
            // The form's own style is the base, so LTEXT with "NOT WS_GROUP" loses the WS_GROUP it
            // gets from the table and keeps the rest.
            if (!Expression(int64_t(item.style), style)) return false;
            item.style = DWORD(style);
            if (Comma()) {
                int64_t ex;
                // An extended style is checked for syntax and then dropped.
                if (!Expression(0, ex)) return false;
            }
        }
        return true;
    }
};

}  // namespace

// On failure `error` holds the message, and `out` keeps whatever the statements before the faulty
// one had already added. `out` is not cleared first, so new entries join those it already has.
bool ParseRc(const std::string& text,
             const std::function<bool(const std::string&, std::string&)>& open, Resources& out,
             std::string& error) {
    RcReader reader(open, out);
    return reader.Run(text, error);
}

}  // namespace win
