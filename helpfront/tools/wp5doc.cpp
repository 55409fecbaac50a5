// wp5doc: makes a WordPerfect 5.1 document from a plain help text source, so
// a help text can ship as the word processor saved it.
//
//   wp5doc SOURCE OUTPUT
//
// The source is plain text, one line a line. Inside it:
//   **word**  bold on and off          __word__  underline on and off
//   ~         hard space (0xA0)        \-        hard hyphen (0xA9)
//   \_        soft hyphen (0xAC, not shown)
// The output has the 16-byte file header, a prefix area with a document
// summary the viewer must skip, initial formatting codes, then the text
// with hard returns (0x0A).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xFFFF));
    Put16(s, uint16_t(v >> 16));
}

// A fixed-length attribute code: the code byte, its parameter, the code byte.
std::string Attribute(bool on, uint8_t which) {
    uint8_t code = on ? 0xC3 : 0xC4;
    return std::string{char(code), char(which), char(code)};
}

std::string Prefix(const std::string& title) {
    // An index block with one packet, then the packet: a document summary
    // holding the descriptive name.
    std::string p;
    Put16(p, 0xFFFB);
    Put16(p, 2);  // entries in this block
    Put16(p, 0);  // no further block
    Put16(p, 0);
    Put16(p, 1);  // packet type: document summary
    Put32(p, uint32_t(title.size() + 1));
    Put32(p, 16 + 14 + 10);  // where it lies
    p += title;
    p += '\0';
    return p;
}

std::string InitialCodes() {
    std::string c;
    // Variable-length code: left and right margins (D0 subgroup 01), 1 inch.
    // Its length and parameters never contain the code byte itself.
    c += char(0xD0);
    c += char(0x01);
    Put16(c, 8);
    Put16(c, 1200);
    Put16(c, 1200);
    Put16(c, 8);
    c += char(0x01);
    c += char(0xD0);
    c += char(0x81);  // justification on (no text of its own)
    return c;
}

std::string Body(const std::string& src) {
    std::string out;
    bool bold = false, under = false;
    for (size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        if (c == '\r') continue;
        if (c == '\n') {
            out += char(0x0A);
            continue;
        }
        if (c == '*' && i + 1 < src.size() && src[i + 1] == '*') {
            bold = !bold;
            out += Attribute(bold, 0x0C);
            ++i;
        } else if (c == '_' && i + 1 < src.size() && src[i + 1] == '_') {
            under = !under;
            out += Attribute(under, 0x0E);
            ++i;
        } else if (c == '~') {
            out += char(0xA0);
        } else if (c == '\\' && i + 1 < src.size() && src[i + 1] == '-') {
            out += char(0xA9);
            ++i;
        } else if (c == '\\' && i + 1 < src.size() && src[i + 1] == '_') {
            out += char(0xAC);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wp5doc SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "wp5doc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string prefix = Prefix("Help text");
    std::string doc;
    doc += char(0xFF);
    doc += "WPC";
    Put32(doc, uint32_t(16 + prefix.size()));
    doc += char(1);     // product: WordPerfect
    doc += char(0x0A);  // file type: document
    doc += char(0);     // major version (5.x)
    doc += char(1);     // minor version (5.1)
    Put16(doc, 0);      // not encrypted
    Put16(doc, 0);
    doc += prefix;
    doc += InitialCodes();
    doc += Body(src);
    std::ofstream out(argv[2], std::ios::binary);
    out << doc;
    if (!out) {
        std::fprintf(stderr, "wp5doc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
