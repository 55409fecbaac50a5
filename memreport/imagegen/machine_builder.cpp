#include "memreport/imagegen/machine_builder.h"

#include <map>
#include <stdexcept>

namespace imagegen {

namespace {

using pc::FarPtr;
using pc::Regs;
using pc::image::MachineImage;

constexpr uint16_t kIoSeg = 0x0070;       // the drivers built into the BIOS file
constexpr uint16_t kLolOffset = 0x0026;   // list of lists within DOS's data segment
constexpr uint16_t kBufferInfo = 0x00D0;  // DOS 5 disk-buffer information record
constexpr uint16_t kDosStubs = 0x0600;    // DOS's entry stubs within its data segment
constexpr uint16_t kBridgeMcb = 0x9FFF;   // DOS 5's block from 640K to the first UMB
constexpr FarPtr kDummyIret{0xF000, 0xFF53};

struct Memory {
    std::vector<uint8_t>& m;
    static uint32_t Lin(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }
    void B(uint16_t seg, uint16_t off, uint8_t v) { m.at(Lin(seg, off)) = v; }
    void W(uint16_t seg, uint16_t off, uint16_t v) {
        B(seg, off, uint8_t(v));
        B(seg, uint16_t(off + 1), uint8_t(v >> 8));
    }
    void Far(uint16_t seg, uint16_t off, FarPtr p) {
        W(seg, off, p.off);
        W(seg, uint16_t(off + 2), p.seg);
    }
    void Bytes(uint16_t seg, uint16_t off, const std::string& s) {
        for (size_t i = 0; i < s.size(); ++i) B(seg, uint16_t(off + i), uint8_t(s[i]));
    }
    void Vector(uint8_t v, FarPtr p) { Far(0, uint16_t(v * 4), p); }
    // A vector to code: the first byte there is not an IRET.
    void CodeVector(uint8_t v, FarPtr p, uint8_t firstByte = 0xEA) {
        Vector(v, p);
        B(p.seg, p.off, firstByte);
    }
};

std::string Padded(const std::string& s, size_t n, char fill) {
    std::string r = s.substr(0, n);
    r.append(n - r.size(), fill);
    return r;
}

// A driver placed at seg:0000; returns where its header is.
struct PlacedDriver {
    FarPtr at;
    Driver d;
};

void WriteHeader(Memory& mem, FarPtr at, const Driver& d) {
    mem.W(at.seg, uint16_t(at.off + 4), d.attr);
    mem.W(at.seg, uint16_t(at.off + 6), uint16_t(at.off + 0x12));  // strategy
    mem.W(at.seg, uint16_t(at.off + 8), uint16_t(at.off + 0x1D));  // interrupt
    mem.Bytes(at.seg, uint16_t(at.off + 0x0A), Padded(d.device, 8, ' '));
}

void Mcb(Memory& mem, uint16_t s, char sig, uint16_t owner, uint16_t paras, const std::string& name,
         bool names) {
    mem.B(s, 0, uint8_t(sig));
    mem.W(s, 1, owner);
    mem.W(s, 3, paras);
    if (names) mem.Bytes(s, 8, Padded(name, 8, '\0'));
}

Regs Out(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

// Lays out one chain of blocks from MCB segment `start`; the last block
// with size 0 reaches up to `end` (the segment after the chain). Returns the
// segments of the MCBs.
std::vector<uint16_t> PlaceChain(const std::vector<Block>& blocks, uint16_t start, uint32_t end) {
    std::vector<uint16_t> at;
    uint32_t s = start;
    for (size_t i = 0; i < blocks.size(); ++i) {
        uint32_t paras = blocks[i].paras;
        if (paras == 0 && i + 1 == blocks.size()) {
            if (end <= s + 1) throw std::invalid_argument("no room for the last block");
            paras = end - s - 1;
        }
        at.push_back(uint16_t(s));
        s += paras + 1;
    }
    if (s > end) throw std::invalid_argument("the blocks run past their area");
    return at;
}

uint16_t BlockParas(const std::vector<Block>& blocks, const std::vector<uint16_t>& at, size_t i,
                    uint32_t end) {
    if (i + 1 < blocks.size() || blocks[i].paras != 0) return blocks[i].paras;
    return uint16_t(end - at[i] - 1);
}

}  // namespace

MachineImage BuildMachine(const MachineSpec& spec) {
    MachineImage img;
    Memory mem{img.memory};
    const bool names = spec.dosMajor >= 4;
    const bool dos5 = spec.dosMajor >= 5;
    const bool hasUpper = dos5 && !spec.upper.empty();

    // ROM: a dummy IRET for unused vectors, the BIOS entries, the date.
    mem.B(kDummyIret.seg, kDummyIret.off, pc::kIret);
    for (int v = 0; v < 256; ++v) mem.Vector(uint8_t(v), kDummyIret);
    mem.Vector(0x67, {});
    mem.Vector(0x33, {});
    mem.Vector(0x60, {});
    mem.CodeVector(0x12, {0xF000, 0xF841}, 0xFB);
    mem.CodeVector(0x15, {0xF000, 0xF859}, 0xFB);
    mem.CodeVector(0x16, {0xF000, 0xE82E}, 0xFB);
    mem.Bytes(0xF000, 0xFFF5, "12/20/93");
    mem.B(0xF000, 0xFFFE, 0xFC);  // AT class

    // BIOS data area and a blank text screen.
    mem.W(0x40, 0x10, 0x0063);
    mem.W(0x40, 0x13, spec.conventionalK);
    mem.B(0x40, 0x49, 3);
    mem.W(0x40, 0x4A, 80);
    for (uint16_t c = 0; c < 2000; ++c) mem.W(0xB800, uint16_t(c * 2), 0x0720);

    // DOS: the list of lists and its entry points.
    const uint16_t dseg = spec.dosDataSeg;
    mem.W(dseg, uint16_t(kLolOffset - 2), spec.firstMcb);
    if (names) mem.W(dseg, uint16_t(kLolOffset + 0x45), spec.dosExtendedK);
    mem.CodeVector(0x21, {dseg, kDosStubs});
    mem.CodeVector(0x2F, {dseg, uint16_t(kDosStubs + 0x10)});
    mem.CodeVector(0x2E, {dseg, uint16_t(kDosStubs + 0x20)});

    // Drivers, in the order they were loaded.
    std::vector<PlacedDriver> drivers;
    uint32_t lowSeg = uint32_t(dseg) + 0x0140;
    for (size_t i = 0; i < spec.lowDrivers.size(); ++i) {
        const LowDriver& ld = spec.lowDrivers[i];
        // The bytes before a driver are the tail of what was loaded before it.
        std::string tail = {char(0xC3), char(0x90), 'R', 'E', 'V', char('1' + i), 0x0D, 0x00};
        mem.Bytes(uint16_t(lowSeg - 1), 8, tail);
        drivers.push_back({{uint16_t(lowSeg), 0}, ld.driver});
        lowSeg += ld.paras;
    }
    if (lowSeg > spec.firstMcb)
        throw std::invalid_argument("the low drivers run into the first MCB");

    // The conventional chain.
    uint32_t convEnd = hasUpper ? kBridgeMcb : uint32_t(spec.conventionalK) * 64;
    std::vector<uint16_t> conv = PlaceChain(spec.conventional, spec.firstMcb, convEnd);
    std::vector<uint16_t> up;
    if (hasUpper) up = PlaceChain(spec.upper, spec.upperBase, spec.upperEnd);

    // Programs by name, for the owners of environment and data blocks.
    std::map<std::string, uint16_t> psp;
    uint16_t commandPsp = 0, selfPsp = 0;
    auto collect = [&](const std::vector<Block>& bs, const std::vector<uint16_t>& at) {
        for (size_t i = 0; i < bs.size(); ++i)
            if (bs[i].kind == Block::Program) {
                psp[bs[i].name] = uint16_t(at[i] + 1);
                if (bs[i].command) commandPsp = uint16_t(at[i] + 1);
                if (bs[i].self) selfPsp = uint16_t(at[i] + 1);
            }
    };
    collect(spec.conventional, conv);
    if (hasUpper) collect(spec.upper, up);

    auto layChain = [&](const std::vector<Block>& bs, const std::vector<uint16_t>& at, uint32_t end,
                        bool lastIsEnd) {
        uint16_t lastProgram = 0;
        std::map<uint16_t, uint16_t> envOf;
        for (size_t i = 0; i < bs.size(); ++i) {
            const Block& b = bs[i];
            uint16_t s = at[i], paras = BlockParas(bs, at, i, end);
            uint16_t data = uint16_t(s + 1);
            char sig = (i + 1 == bs.size() && lastIsEnd) ? 'Z' : 'M';
            uint16_t owner = 0;
            switch (b.kind) {
                case Block::Free:
                    owner = 0;
                    break;
                case Block::Dos:
                    owner = 8;
                    break;
                case Block::Program:
                    owner = data;
                    break;
                case Block::Environment:
                case Block::Data: {
                    // An environment is made just before its program is
                    // loaded; a data block belongs to the program before it.
                    uint16_t o = 0;
                    if (!b.ownerName.empty()) {
                        auto it = psp.find(b.ownerName);
                        if (it == psp.end())
                            throw std::invalid_argument("no program named " + b.ownerName);
                        o = it->second;
                    } else if (b.kind == Block::Data) {
                        o = lastProgram;
                    } else {
                        for (size_t k = i + 1; k < bs.size() && !o; ++k)
                            if (bs[k].kind == Block::Program) o = uint16_t(at[k] + 1);
                    }
                    owner = o;
                    if (b.kind == Block::Environment && !envOf.count(o)) envOf[o] = data;
                    break;
                }
            }
            Mcb(mem, s, sig, owner, paras, b.name, names);
            if (b.kind == Block::Program) lastProgram = data;

            if (b.kind == Block::Environment) {
                std::string env = b.environment.empty()
                                      ? std::string("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS", 33)
                                      : b.environment;
                env += std::string("\0\0\1\0", 4);
                mem.Bytes(data, 0, env.substr(0, size_t(paras) * 16));
            }
            if (b.kind == Block::Dos) {
                uint32_t t = data;
                for (const SubBlock& sb : b.subs) {
                    if (t + sb.paras + 1 > uint32_t(data) + paras)
                        throw std::invalid_argument("sub-blocks overflow");
                    mem.B(uint16_t(t), 0, uint8_t(sb.type));
                    mem.W(uint16_t(t), 1, uint16_t(t + 1));
                    mem.W(uint16_t(t), 3, sb.paras);
                    mem.Bytes(uint16_t(t), 8, Padded(sb.name, 8, '\0'));
                    if (sb.hasDriver) drivers.push_back({{uint16_t(t + 1), 0}, sb.driver});
                    t += sb.paras + 1;
                }
            }
            if (b.hasDriver) {
                drivers.push_back({{data, 0}, b.driver});
            } else if (b.kind == Block::Program) {
                // The PSP: INT 20h, the top of the block, the parent, the environment.
                mem.W(data, 0, 0x20CD);
                mem.W(data, 2, uint16_t(data + paras));
                mem.W(data, 0x16, commandPsp ? commandPsp : data);
                mem.B(data, 0x81, 0x0D);
                mem.B(data, 0x100, 0xE9);  // the program's code starts with a jump
                if (b.mouse) mem.CodeVector(0x33, {data, 0x0180}, 0x55);
            }
        }
        // The environment segments in the PSPs, now that all are placed.
        for (auto& [p, e] : envOf)
            if (mem.m.at(Memory::Lin(p, 0)) == 0xCD) mem.W(p, 0x2C, e);
    };
    layChain(spec.conventional, conv, convEnd, !(hasUpper && spec.upperLinked));
    if (hasUpper) {
        Mcb(mem, kBridgeMcb, 'M', 8, uint16_t(spec.upperBase - kBridgeMcb - 1), "SC", true);
        layChain(spec.upper, up, spec.upperEnd, true);
    }

    // The device chain: NUL, the drivers from the last loaded to the first,
    // then the ones built into the BIOS file.
    uint16_t nulOff =
        spec.dosMajor < 3 ? 0x17 : (spec.dosMajor == 3 && spec.dosMinor == 0 ? 0x28 : 0x22);
    FarPtr nul{dseg, uint16_t(kLolOffset + nulOff)};
    WriteHeader(mem, nul, {"NUL", 0x8004});
    const char* builtIn[] = {"CON",  "AUX",  "PRN",  "CLOCK$", "\003", "COM1",
                             "LPT1", "LPT2", "LPT3", "COM2",   "COM3", "COM4"};
    std::vector<FarPtr> chain{nul};
    for (auto it = drivers.rbegin(); it != drivers.rend(); ++it) {
        WriteHeader(mem, it->at, it->d);
        chain.push_back(it->at);
    }
    uint16_t ioOff = 0x0023;
    for (const char* name : builtIn) {
        Driver d{name, uint16_t(name[0] == 3 ? 0x0842 : 0x8000)};
        FarPtr at{kIoSeg, ioOff};
        WriteHeader(mem, at, d);
        chain.push_back(at);
        ioOff = uint16_t(ioOff + 0x12 + 0x10);
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        FarPtr next = i + 1 < chain.size() ? chain[i + 1] : FarPtr{0xFFFF, 0xFFFF};
        mem.Far(chain[i].seg, chain[i].off, next);
    }

    // The drivers' entries and the vectors they took over.
    FarPtr xmsEntry{}, emmEntry{}, emsVector{};
    for (const PlacedDriver& d : drivers) {
        if (d.d.ems && spec.ems) {
            emsVector = {d.at.seg, 0x0140};
            mem.CodeVector(0x67, emsVector, 0xEB);
            if (spec.emm386Entry) {
                emmEntry = {d.at.seg, 0x0200};
                mem.B(emmEntry.seg, emmEntry.off, 0xEB);
            }
        }
        if (d.d.xms && spec.xms) {
            xmsEntry = {d.at.seg, 0x0150};
            mem.B(xmsEntry.seg, xmsEntry.off, 0xEB);
            mem.CodeVector(0x2F, {d.at.seg, 0x0160}, 0x9C);
            mem.CodeVector(0x15, {d.at.seg, 0x0170}, 0x9C);
        }
    }
    if (commandPsp)
        mem.CodeVector(0x2E, {spec.commandVectorSeg ? spec.commandVectorSeg : commandPsp, 0x0163},
                       0x2E);

    // DOS 5's record of the upper-memory chain.
    if (dos5) {
        mem.Far(dseg, uint16_t(kLolOffset + 0x12), {dseg, kBufferInfo});
        mem.W(dseg, uint16_t(kBufferInfo + 0x1C), spec.upperLinked ? 1 : 0);
        mem.W(dseg, uint16_t(kBufferInfo + 0x1F), hasUpper ? kBridgeMcb : 0xFFFF);
    }

    // The answers of the services.
    if (selfPsp == 0) throw std::invalid_argument("no block is the report program's own");
    img.Record(0x21, 0x3000, Out(uint16_t(spec.dosMajor | (spec.dosMinor << 8))));
    if (dos5)
        img.Record(0x21, 0x3306,
                   Out(0x3306, uint16_t(spec.dosMajor | (spec.dosMinor << 8)), 0,
                       uint16_t(spec.trueVersionFlags << 8)));
    Regs r = Out(0x5200, kLolOffset);
    r.es = dseg;
    img.Record(0x21, 0x5200, r);
    img.Record(0x21, 0x6200, Out(0x6200, selfPsp));
    img.Record(0x21, 0x4400, Out(0x80D3, 1, 0, 0x80D3));
    img.Record(0x12, 0x0000, Out(spec.conventionalK));
    if (spec.biosExtended) {
        img.Record(0x15, 0x8800, Out(spec.biosExtendedK));
    } else {
        Regs e = Out(0x8600);
        e.set_carry(true);
        img.Record(0x15, 0x8800, e);
    }
    if (dos5 && commandPsp) {
        Regs c = Out(0x5500);
        c.ds = commandPsp;
        img.Record(0x2F, 0x5500, c);
    }
    img.Record(0x2F, 0x4300, Out(xmsEntry.IsNull() ? 0x4300 : 0x4380));
    if (!xmsEntry.IsNull()) {
        Regs e = Out(0x4310, xmsEntry.off);
        e.es = xmsEntry.seg;
        img.Record(0x2F, 0x4310, e);
        using pc::image::kXmsEntry;
        img.Record(kXmsEntry, 0x0000,
                   Out(spec.xmsVersion, spec.xmsRevision, 0, spec.hmaExists ? 1 : 0));
        uint8_t hmaError = !spec.hmaExists ? 0x90 : 0x91;
        img.Record(kXmsEntry, 0x0100, spec.hmaFree ? Out(1) : Out(0, hmaError));
        img.Record(kXmsEntry, 0x0200, Out(1));
        img.Record(kXmsEntry, 0x0700, Out(spec.a20 ? 1 : 0));
        img.Record(kXmsEntry, 0x0800, Out(spec.xmsLargestK, 0, 0, spec.xmsFreeK));
        img.Record(kXmsEntry, 0x1000, Out(0, spec.umbError, 0, spec.umbError == 0xB0 ? 0x0100 : 0));
    }
    if (!emsVector.IsNull()) {
        img.Record(0x67, 0x4600, Out(spec.emsVersion));
        img.Record(0x67, 0x4100, spec.pageFrame ? Out(0x0000, spec.pageFrame) : Out(0x8000));
        img.Record(
            0x67, 0x4200,
            spec.pageCountsFail ? Out(0x8000) : Out(0, spec.emsFreePages, 0, spec.emsTotalPages));
        if (!emmEntry.IsNull()) {
            Regs e = Out(0x0000);
            e.es = emmEntry.seg;
            e.di = emmEntry.off;
            img.Record(0x67, 0x3F00, e);
            img.Record(pc::image::kEmm386Entry, 0x1200,
                       Out(0x1200, hasUpper ? kBridgeMcb : 0xFFFF));
        } else {
            img.Record(0x67, 0x3F00, Out(0x8400));
        }
    }
    return img;
}

}  // namespace imagegen
