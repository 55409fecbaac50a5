#include "platform/pc/image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/pc/dos.h"
#include "platform/pc/front_end.h"
#include "platform/pc/host_file.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"

namespace pc::image {

namespace {

constexpr char kMagic[8] = {'L', 'E', 'N', 'S', 'I', 'M', 'G', 0x1A};
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 12;  // magic, version, flags
constexpr size_t kAnswerSize = 22;  // service, 0, key, 9 registers
constexpr size_t kMaxRaw = 0xFFF0;  // data bytes of one raw record, at most
constexpr size_t kMinFill = 16;     // shorter runs stay in a raw record

uint16_t Word(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint32_t Dword(const std::string& b, size_t at) {
    return Word(b, at) | (uint32_t(Word(b, at + 2)) << 16);
}

void PutWord(std::string& b, uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
}
void PutDword(std::string& b, uint32_t v) {
    PutWord(b, uint16_t(v));
    PutWord(b, uint16_t(v >> 16));
}
void PutTag(std::string& b, const char* tag, size_t len) {
    b += tag[0];
    b += tag[1];
    PutWord(b, uint16_t(len));
}

std::string Hex4(uint16_t v) {
    char s[8];
    std::snprintf(s, sizeof s, "%04Xh", v);
    return s;
}

// The registers of an answer in file order.
uint16_t* RegField(Regs& r, int i) {
    uint16_t* f[] = {&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.ds, &r.es, &r.flags};
    return f[i];
}

}  // namespace

const Answer* MachineImage::Find(uint8_t service, uint16_t ax) const {
    for (const Answer& a : answers)
        if (a.service == service && a.key == ax) return &a;
    uint16_t ah = uint16_t(ax & 0xFF00);
    for (const Answer& a : answers)
        if (a.service == service && a.key == ah) return &a;
    return nullptr;
}

void MachineImage::Record(uint8_t service, uint16_t key, const Regs& out) {
    for (Answer& a : answers)
        if (a.service == service && a.key == key) {
            a.out = out;
            return;
        }
    answers.push_back({service, key, out});
}

bool Parse(const std::string& b, MachineImage& out, std::string& error) {
    out = MachineImage{};
    if (b.size() < kHeaderSize || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a machine image";
        return false;
    }
    if (Word(b, 8) != kFormatVersion) {
        error = "machine image format " + std::to_string(Word(b, 8)) + " is not supported";
        return false;
    }
    size_t at = kHeaderSize;
    bool ended = false;
    while (!ended) {
        if (b.size() - at < 4) {
            error = "machine image is truncated";
            return false;
        }
        std::string tag = b.substr(at, 2);
        size_t len = Word(b, at + 2);
        size_t body = at + 4;
        if (b.size() - body < len) {
            error = "machine image is truncated";
            return false;
        }
        if (tag == "ME") {
            if (len < 4) {
                error = "machine image has a memory record without an address";
                return false;
            }
            uint64_t addr = Dword(b, body);
            if (addr + (len - 4) > kMemorySize) {
                error = "machine image has memory beyond 1 MiB and the HMA";
                return false;
            }
            std::memcpy(out.memory.data() + addr, b.data() + body + 4, len - 4);
        } else if (tag == "MF") {
            if (len != 9) {
                error = "machine image has a malformed fill record";
                return false;
            }
            uint64_t addr = Dword(b, body), count = Dword(b, body + 4);
            if (addr + count > kMemorySize) {
                error = "machine image has memory beyond 1 MiB and the HMA";
                return false;
            }
            std::memset(out.memory.data() + addr, uint8_t(b[body + 8]), count);
        } else if (tag == "AN") {
            if (len != kAnswerSize) {
                error = "machine image has a malformed answer record";
                return false;
            }
            Regs r;
            for (int i = 0; i < 9; ++i) *RegField(r, i) = Word(b, body + 4 + 2 * size_t(i));
            out.Record(uint8_t(b[body]), Word(b, body + 2), r);
        } else if (tag == "EN") {
            ended = true;
        } else {
            error = "machine image has an unknown record at byte " + std::to_string(at);
            return false;
        }
        at = body + len;
    }
    if (at != b.size()) {
        error = "machine image has bytes after its end record";
        return false;
    }
    // What every report needs: the version, the list of lists, its own PSP.
    for (uint16_t key : {0x3000, 0x5200, 0x6200})
        if (!out.Find(0x21, uint16_t(key))) {
            error = "machine image has no answer for INT 21h AX=" + Hex4(uint16_t(key));
            return false;
        }
    return true;
}

std::string Serialize(const MachineImage& img) {
    std::string b(kMagic, sizeof kMagic);
    PutWord(b, kFormatVersion);
    PutWord(b, 0);
    const MemoryBytes& m = img.memory;
    size_t rawStart = 0, i = 0;
    auto flushRaw = [&](size_t end) {
        while (rawStart < end) {
            size_t n = std::min(end - rawStart, kMaxRaw);
            PutTag(b, "ME", 4 + n);
            PutDword(b, uint32_t(rawStart));
            b.append(reinterpret_cast<const char*>(m.data() + rawStart), n);
            rawStart += n;
        }
    };
    while (i < m.size()) {
        size_t j = i + 1;
        while (j < m.size() && m[j] == m[i]) ++j;
        if (j - i >= kMinFill) {
            flushRaw(i);
            PutTag(b, "MF", 9);
            PutDword(b, uint32_t(i));
            PutDword(b, uint32_t(j - i));
            b += char(m[i]);
            rawStart = j;
        }
        i = j;
    }
    flushRaw(m.size());
    for (const Answer& a : img.answers) {
        PutTag(b, "AN", kAnswerSize);
        b += char(a.service);
        b += char(0);
        PutWord(b, a.key);
        Regs r = a.out;
        for (int k = 0; k < 9; ++k) PutWord(b, *RegField(r, k));
    }
    PutTag(b, "EN", 0);
    return b;
}

bool LoadFile(const std::string& path, MachineImage& out, std::string& error) {
    // A valid image is about 1.1 MB at most; anything far larger is not one.
    std::string bytes;
    hostfile::ReadResult r = hostfile::ReadFile(path, bytes, {64u * 1024 * 1024});
    if (!r.opened) {
        error = path + ": " + hostfile::ErrorText(r.error);
        return false;
    }
    if (r.error) {
        error = path + ": read error";
        return false;
    }
    if (!Parse(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

// The answer, copied over the caller's registers; false when none exists.
bool Answered(const MachineImage& img, uint8_t service, Regs& r) {
    const Answer* a = img.Find(service, r.ax);
    if (!a) return false;
    r = a->out;
    return true;
}

// Device information for standard output follows the host: a terminal on
// standard output is the console device, anything else a disk file. A
// failure the image recorded stays a failure.
void StdoutInfo(const MachineImage& img, Regs& r) {
    const Answer* a = img.Find(0x21, 0x4400);
    if (a && a->out.carry()) {
        r = a->out;
        return;
    }
    uint16_t info = 0x0002;  // a file on drive C:, not yet written
    if (front().StdoutIsConsole()) {
        info = 0x80D3;  // character device: console input and output
        if (a && (a->out.dx & 0x82) == 0x82) info = a->out.dx;
    }
    r.dx = info;
    r.ax = info;
    r.set_carry(false);
}

// Page by page, leaving alone what is zero on both sides: the host then
// keeps the pages the image does not use to itself.
void CopyMemory(const MemoryBytes& from, MemoryBytes& to) {
    constexpr size_t kPage = 4096;
    auto zero = [](const uint8_t* p, size_t n) {
        return p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0;
    };
    for (size_t at = 0; at < kMemorySize; at += kPage) {
        const size_t n = std::min(kPage, size_t(kMemorySize) - at);
        if (!zero(&from[at], n) || !zero(&to[at], n)) std::memcpy(&to[at], &from[at], n);
    }
}

// Install with the image's memory copied, or taken over when `take` is its
// memory.
void InstallFrom(const MachineImage& src, MemoryBytes* take) {
    // The handlers keep their own copy of the recorded answers.
    auto img = std::make_shared<MachineImage>();
    img->answers = src.answers;
    Machine& m = machine();

    // The vectors as the image has them, before its memory replaces ours.
    auto vecOf = [&](uint8_t v) {
        return FarPtr{uint16_t(src.memory[v * 4 + 2] | (src.memory[v * 4 + 3] << 8)),
                      uint16_t(src.memory[v * 4] | (src.memory[v * 4 + 1] << 8))};
    };
    FarPtr keyboard = vecOf(0x16), mouseVec = vecOf(0x33);
    bool mousePresent = !mouseVec.IsNull() && src.memory[Linear(mouseVec) % kMemorySize] != kIret;
    if (mousePresent) mouse::InstallDriver();

    // The host's keyboard and mouse handlers, to serve the image's vectors.
    auto hostHandler = [&](uint8_t vec) {
        auto it = m.handlers.find(Linear(GetVector(vec)));
        return it != m.handlers.end() ? it->second : Handler{};
    };
    Handler keyboardHandler = hostHandler(0x16);
    Handler mouseHandler = mousePresent ? hostHandler(0x33) : Handler{};

    if (take) {
        m.memory.swap(*take);
    } else {
        CopyMemory(src.memory, m.memory);
    }
    m.handlers.clear();

    // The BIOS keyboard buffer starts empty and no shift key is held.
    PokeW(0x40, 0x1A, 0x1E);
    PokeW(0x40, 0x1C, 0x1E);
    PokeW(0x40, 0x80, 0x1E);
    PokeW(0x40, 0x82, 0x3E);
    PokeB(0x40, 0x17, 0);

    auto serve = [&](uint8_t vec, Handler h) {
        FarPtr v = GetVector(vec);
        if (!v.IsNull()) InstallHandler(v, std::move(h));
    };
    serve(0x21, [img](Regs& r) {
        switch (r.ah()) {
            case 0x35: {  // get vector AL: ES:BX
                FarPtr p = GetVector(r.al());
                r.es = p.seg;
                r.bx = p.off;
                return;
            }
            case 0x44:  // IOCTL
                if (r.al() == 0x00 && r.bx == 1) {
                    StdoutInfo(*img, r);
                    return;
                }
                break;
            case 0x2A:  // date and time come from the host's clock
            case 0x2C:
                dos::BasicInt21(r);
                return;
            default:
                break;
        }
        if (!Answered(*img, 0x21, r)) dos::BasicInt21(r);
    });
    for (uint8_t vec : {0x12, 0x15, 0x2F, 0x67})
        if (vec != 0x67 || img->Find(0x67, 0x4600) || img->Find(0x67, 0x4200) ||
            img->Find(0x67, 0x4100))
            serve(vec, [img, vec](Regs& r) { Answered(*img, vec, r); });

    // The far entries the drivers handed out when the image was recorded.
    if (const Answer* a = img->Find(0x2F, 0x4310))
        InstallHandler({a->out.es, a->out.bx}, [img](Regs& r) { Answered(*img, kXmsEntry, r); });
    if (const Answer* a = img->Find(0x67, 0x3F00); a && a->out.ah() == 0)
        InstallHandler({a->out.es, a->out.di}, [img](Regs& r) { Answered(*img, kEmm386Entry, r); });

    // The keyboard and mouse go last, so that they work even when a damaged
    // image points another vector at the same address. Without a keyboard
    // vector the host's gets one of its own.
    if (mouseHandler) InstallHandler(mouseVec, mouseHandler);
    if (keyboardHandler) {
        if (keyboard.IsNull())
            InstallVector(0x16, keyboardHandler);
        else
            InstallHandler(keyboard, keyboardHandler);
    }
}

}  // namespace

void Install(const MachineImage& img) {
    InstallFrom(img, nullptr);
}

void Install(MachineImage&& img) {
    InstallFrom(img, &img.memory);
}

}  // namespace pc::image
