#include "memreport/imagegen/machine_builder.h"

#include <map>
#include <stdexcept>

namespace memreport::imagegen {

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
    pc::MemoryBytes& m;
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

// What the steps of one build share: the recipe, the image being written,
// and what the earlier steps placed for the later ones.
struct Build {
    explicit Build(const MachineRecipe& r)
        : recipe(r),
          mem{img.memory},
          names(r.dosMajor >= 4),
          dos5(r.dosMajor >= 5),
          hasUpper(dos5 && !r.upper.empty()),
          dseg(r.dosDataSeg) {}
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

    const MachineRecipe& recipe;
    MachineImage img;
    Memory mem;
    const bool names;     // MCB names are written (DOS 4 and later)
    const bool dos5;      // DOS 5 and later
    const bool hasUpper;  // an upper-memory chain after the bridge block
    const uint16_t dseg;  // DOS's data segment

    std::vector<PlacedDriver> drivers;    // in load order
    uint32_t convEnd = 0;                 // the segment after the conventional chain
    std::vector<uint16_t> conv, up;       // MCB segments of the two chains
    std::map<std::string, uint16_t> psp;  // programs by name
    uint16_t commandPsp = 0, selfPsp = 0;
    FarPtr xmsEntry{}, emmEntry{}, emsVector{};
};

// The BIOS's own entries: vector, entry point, the first byte there.
struct RomEntry {
    uint8_t vector;
    FarPtr at;
    uint8_t firstByte;
};
constexpr RomEntry kRomEntries[] = {
    {0x12, {0xF000, 0xF841}, 0xFB},
    {0x15, {0xF000, 0xF859}, 0xFB},
    {0x16, {0xF000, 0xE82E}, 0xFB},
};
// Vectors that stay null until a driver takes them: EMS, mouse, the shell.
constexpr uint8_t kNullVectors[] = {0x67, 0x33, 0x60};

// The drivers built into the BIOS file, in chain order.
const char* const kBuiltInDevices[] = {"CON",  "AUX",  "PRN",  "CLOCK$", "\003", "COM1",
                                       "LPT1", "LPT2", "LPT3", "COM2",   "COM3", "COM4"};

// ROM: a dummy IRET for unused vectors, the BIOS entries, the date.
void WriteRom(Memory& mem) {
    mem.B(kDummyIret.seg, kDummyIret.off, pc::kIret);
    for (int v = 0; v < 256; ++v) mem.Vector(uint8_t(v), kDummyIret);
    for (uint8_t v : kNullVectors) mem.Vector(v, {});
    for (const RomEntry& e : kRomEntries) mem.CodeVector(e.vector, e.at, e.firstByte);
    mem.Bytes(0xF000, 0xFFF5, "12/20/93");
    mem.B(0xF000, 0xFFFE, 0xFC);  // AT class
}

// BIOS data area and a blank text screen.
void WriteBiosData(Build& b) {
    b.mem.W(0x40, 0x10, 0x0063);
    b.mem.W(0x40, 0x13, b.recipe.conventionalK);
    b.mem.B(0x40, 0x49, 3);
    b.mem.W(0x40, 0x4A, 80);
    for (uint16_t c = 0; c < 2000; ++c) b.mem.W(0xB800, uint16_t(c * 2), 0x0720);
}

// DOS: the list of lists and its entry points.
void WriteDosEntries(Build& b) {
    b.mem.W(b.dseg, uint16_t(kLolOffset - 2), b.recipe.firstMcb);
    if (b.names) b.mem.W(b.dseg, uint16_t(kLolOffset + 0x45), b.recipe.dosExtendedK);
    b.mem.CodeVector(0x21, {b.dseg, kDosStubs});
    b.mem.CodeVector(0x2F, {b.dseg, uint16_t(kDosStubs + 0x10)});
    b.mem.CodeVector(0x2E, {b.dseg, uint16_t(kDosStubs + 0x20)});
}

// The drivers loaded into DOS's own memory, one after the other.
void PlaceLowDrivers(Build& b) {
    uint32_t lowSeg = uint32_t(b.dseg) + 0x0140;
    for (size_t i = 0; i < b.recipe.lowDrivers.size(); ++i) {
        const LowDriver& ld = b.recipe.lowDrivers[i];
        // The bytes before a driver are the tail of what was loaded before it.
        std::string tail = {char(0xC3), char(0x90), 'R', 'E', 'V', char('1' + i), 0x0D, 0x00};
        b.mem.Bytes(uint16_t(lowSeg - 1), 8, tail);
        b.drivers.push_back({{uint16_t(lowSeg), 0}, ld.driver});
        lowSeg += ld.paras;
    }
    if (lowSeg > b.recipe.firstMcb)
        throw std::invalid_argument("the low drivers run into the first MCB");
}

// Programs by name, for the owners of environment and data blocks.
void CollectPrograms(Build& b, const std::vector<Block>& bs, const std::vector<uint16_t>& at) {
    for (size_t i = 0; i < bs.size(); ++i)
        if (bs[i].kind == Block::Program) {
            b.psp[bs[i].name] = uint16_t(at[i] + 1);
            if (bs[i].command) b.commandPsp = uint16_t(at[i] + 1);
            if (bs[i].self) b.selfPsp = uint16_t(at[i] + 1);
        }
}

// Where both chains lie, and the programs in them.
void PlaceChains(Build& b) {
    const MachineRecipe& r = b.recipe;
    b.convEnd = b.hasUpper ? kBridgeMcb : uint32_t(r.conventionalK) * 64;
    b.conv = PlaceChain(r.conventional, r.firstMcb, b.convEnd);
    if (b.hasUpper) b.up = PlaceChain(r.upper, r.upperBase, r.upperEnd);
    CollectPrograms(b, r.conventional, b.conv);
    if (b.hasUpper) CollectPrograms(b, r.upper, b.up);
}

// The owner of block i of a chain. An environment is made just before its
// program is loaded; a data block belongs to the program before it.
uint16_t BlockOwner(const Build& b, const std::vector<Block>& bs, const std::vector<uint16_t>& at,
                    size_t i, uint16_t lastProgram) {
    const Block& block = bs[i];
    switch (block.kind) {
        case Block::Free:
            return 0;
        case Block::Dos:
            return 8;
        case Block::Program:
            return uint16_t(at[i] + 1);
        case Block::Environment:
        case Block::Data:
            break;
    }
    if (!block.ownerName.empty()) {
        auto it = b.psp.find(block.ownerName);
        if (it == b.psp.end()) throw std::invalid_argument("no program named " + block.ownerName);
        return it->second;
    }
    if (block.kind == Block::Data) return lastProgram;
    for (size_t k = i + 1; k < bs.size(); ++k)
        if (bs[k].kind == Block::Program) return uint16_t(at[k] + 1);
    return 0;
}

// An environment's strings, cut to its block.
void WriteEnvironment(Build& b, const Block& block, uint16_t data, uint16_t paras) {
    std::string env = block.environment.empty()
                          ? std::string("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS", 33)
                          : block.environment;
    env += std::string("\0\0\1\0", 4);
    b.mem.Bytes(data, 0, env.substr(0, size_t(paras) * 16));
}

// The pieces of DOS's "SD" block, each with its header; drivers among them
// join the device chain.
void WriteSubBlocks(Build& b, const Block& block, uint16_t data, uint16_t paras) {
    uint32_t t = data;
    for (const SubBlock& sb : block.subs) {
        if (t + sb.paras + 1 > uint32_t(data) + paras)
            throw std::invalid_argument("sub-blocks overflow");
        b.mem.B(uint16_t(t), 0, uint8_t(sb.type));
        b.mem.W(uint16_t(t), 1, uint16_t(t + 1));
        b.mem.W(uint16_t(t), 3, sb.paras);
        b.mem.Bytes(uint16_t(t), 8, Padded(sb.name, 8, '\0'));
        if (sb.hasDriver) b.drivers.push_back({{uint16_t(t + 1), 0}, sb.driver});
        t += sb.paras + 1;
    }
}

// The PSP: INT 20h, the top of the block, the parent, the environment.
void WritePsp(Build& b, const Block& block, uint16_t data, uint16_t paras) {
    b.mem.W(data, 0, 0x20CD);
    b.mem.W(data, 2, uint16_t(data + paras));
    b.mem.W(data, 0x16, b.commandPsp ? b.commandPsp : data);
    b.mem.B(data, 0x81, 0x0D);
    b.mem.B(data, 0x100, 0xE9);  // the program's code starts with a jump
    if (block.mouse) b.mem.CodeVector(0x33, {data, 0x0180}, 0x55);
}

// Writes one chain's MCBs and what lies in its blocks. The last MCB is 'Z'
// when lastIsEnd.
void LayChain(Build& b, const std::vector<Block>& bs, const std::vector<uint16_t>& at, uint32_t end,
              bool lastIsEnd) {
    uint16_t lastProgram = 0;
    std::map<uint16_t, uint16_t> envOf;  // the first environment of each program
    for (size_t i = 0; i < bs.size(); ++i) {
        const Block& block = bs[i];
        uint16_t s = at[i], paras = BlockParas(bs, at, i, end);
        uint16_t data = uint16_t(s + 1);
        char sig = (i + 1 == bs.size() && lastIsEnd) ? 'Z' : 'M';
        uint16_t owner = BlockOwner(b, bs, at, i, lastProgram);
        if (block.kind == Block::Environment && !envOf.count(owner)) envOf[owner] = data;
        Mcb(b.mem, s, sig, owner, paras, block.name, b.names);
        if (block.kind == Block::Program) lastProgram = data;

        if (block.kind == Block::Environment) WriteEnvironment(b, block, data, paras);
        if (block.kind == Block::Dos) WriteSubBlocks(b, block, data, paras);
        if (block.hasDriver)
            b.drivers.push_back({{data, 0}, block.driver});
        else if (block.kind == Block::Program)
            WritePsp(b, block, data, paras);
    }
    // The environment segments in the PSPs, now that all are placed.
    for (auto& [p, e] : envOf)
        if (b.mem.m.at(Memory::Lin(p, 0)) == 0xCD) b.mem.W(p, 0x2C, e);
}

// The conventional chain, then DOS 5's bridge block and the upper chain.
void LayChains(Build& b) {
    const MachineRecipe& r = b.recipe;
    LayChain(b, r.conventional, b.conv, b.convEnd, !(b.hasUpper && r.upperLinked));
    if (b.hasUpper) {
        Mcb(b.mem, kBridgeMcb, 'M', 8, uint16_t(r.upperBase - kBridgeMcb - 1), "SC", true);
        LayChain(b, r.upper, b.up, r.upperEnd, true);
    }
}

// The device chain: NUL, the drivers from the last loaded to the first,
// then the ones built into the BIOS file.
void LinkDeviceChain(Build& b) {
    const MachineRecipe& r = b.recipe;
    uint16_t nulOff = r.dosMajor < 3 ? 0x17 : (r.dosMajor == 3 && r.dosMinor == 0 ? 0x28 : 0x22);
    FarPtr nul{b.dseg, uint16_t(kLolOffset + nulOff)};
    WriteHeader(b.mem, nul, {"NUL", 0x8004});
    std::vector<FarPtr> chain{nul};
    for (auto it = b.drivers.rbegin(); it != b.drivers.rend(); ++it) {
        WriteHeader(b.mem, it->at, it->d);
        chain.push_back(it->at);
    }
    uint16_t ioOff = 0x0023;
    for (const char* name : kBuiltInDevices) {
        Driver d{name, uint16_t(name[0] == 3 ? 0x0842 : 0x8000)};
        FarPtr at{kIoSeg, ioOff};
        WriteHeader(b.mem, at, d);
        chain.push_back(at);
        ioOff = uint16_t(ioOff + 0x12 + 0x10);
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        FarPtr next = i + 1 < chain.size() ? chain[i + 1] : FarPtr{0xFFFF, 0xFFFF};
        b.mem.Far(chain[i].seg, chain[i].off, next);
    }
}

// The drivers' entries and the vectors they took over, and the command
// interpreter's vector 2Eh.
void HookDriverVectors(Build& b) {
    const MachineRecipe& r = b.recipe;
    for (const PlacedDriver& d : b.drivers) {
        if (d.d.ems && r.ems) {
            b.emsVector = {d.at.seg, 0x0140};
            b.mem.CodeVector(0x67, b.emsVector, 0xEB);
            if (r.emm386Entry) {
                b.emmEntry = {d.at.seg, 0x0200};
                b.mem.B(b.emmEntry.seg, b.emmEntry.off, 0xEB);
            }
        }
        if (d.d.xms && r.xms) {
            b.xmsEntry = {d.at.seg, 0x0150};
            b.mem.B(b.xmsEntry.seg, b.xmsEntry.off, 0xEB);
            b.mem.CodeVector(0x2F, {d.at.seg, 0x0160}, 0x9C);
            b.mem.CodeVector(0x15, {d.at.seg, 0x0170}, 0x9C);
        }
    }
    if (b.commandPsp)
        b.mem.CodeVector(0x2E, {r.commandVectorSeg ? r.commandVectorSeg : b.commandPsp, 0x0163},
                         0x2E);
}

// DOS 5's record of the upper-memory chain.
void WriteUpperRecord(Build& b) {
    if (!b.dos5) return;
    b.mem.Far(b.dseg, uint16_t(kLolOffset + 0x12), {b.dseg, kBufferInfo});
    b.mem.W(b.dseg, uint16_t(kBufferInfo + 0x1C), b.recipe.upperLinked ? 1 : 0);
    b.mem.W(b.dseg, uint16_t(kBufferInfo + 0x1F), b.hasUpper ? kBridgeMcb : 0xFFFF);
}

// DOS's and the BIOS's answers: versions, the list of lists, the PSP, the
// console, the memory sizes, the command interpreter's segment.
void RecordDosAndBios(Build& b) {
    const MachineRecipe& r = b.recipe;
    MachineImage& img = b.img;
    img.Record(0x21, 0x3000, Out(uint16_t(r.dosMajor | (r.dosMinor << 8))));
    if (b.dos5)
        img.Record(0x21, 0x3306,
                   Out(0x3306, uint16_t(r.dosMajor | (r.dosMinor << 8)), 0,
                       uint16_t(r.trueVersionFlags << 8)));
    Regs lol = Out(0x5200, kLolOffset);
    lol.es = b.dseg;
    img.Record(0x21, 0x5200, lol);
    img.Record(0x21, 0x6200, Out(0x6200, b.selfPsp));
    img.Record(0x21, 0x4400, Out(0x80D3, 1, 0, 0x80D3));
    img.Record(0x12, 0x0000, Out(r.conventionalK));
    if (r.biosExtended) {
        img.Record(0x15, 0x8800, Out(r.biosExtendedK));
    } else {
        Regs e = Out(0x8600);
        e.set_carry(true);
        img.Record(0x15, 0x8800, e);
    }
    if (b.dos5 && b.commandPsp) {
        Regs c = Out(0x5500);
        c.ds = b.commandPsp;
        img.Record(0x2F, 0x5500, c);
    }
}

// The XMS driver's installation check and, when it is there, its entry
// and the functions lens calls through it.
void RecordXms(Build& b) {
    const MachineRecipe& r = b.recipe;
    MachineImage& img = b.img;
    img.Record(0x2F, 0x4300, Out(b.xmsEntry.IsNull() ? 0x4300 : 0x4380));
    if (b.xmsEntry.IsNull()) return;
    Regs e = Out(0x4310, b.xmsEntry.off);
    e.es = b.xmsEntry.seg;
    img.Record(0x2F, 0x4310, e);
    using pc::image::kXmsEntry;
    img.Record(kXmsEntry, 0x0000, Out(r.xmsVersion, r.xmsRevision, 0, r.hmaExists ? 1 : 0));
    uint8_t hmaError = !r.hmaExists ? 0x90 : 0x91;
    img.Record(kXmsEntry, 0x0100, r.hmaFree ? Out(1) : Out(0, hmaError));
    img.Record(kXmsEntry, 0x0200, Out(1));
    img.Record(kXmsEntry, 0x0700, Out(r.a20 ? 1 : 0));
    img.Record(kXmsEntry, 0x0800, Out(r.xmsLargestK, 0, 0, r.xmsFreeK));
    img.Record(kXmsEntry, 0x1000, Out(0, r.umbError, 0, r.umbError == 0xB0 ? 0x0100 : 0));
}

// The EMS driver's answers, and EMM386's private entry when it has one.
void RecordEms(Build& b) {
    const MachineRecipe& r = b.recipe;
    MachineImage& img = b.img;
    if (b.emsVector.IsNull()) return;
    img.Record(0x67, 0x4600, Out(r.emsVersion));
    img.Record(0x67, 0x4100, r.pageFrame ? Out(0x0000, r.pageFrame) : Out(0x8000));
    img.Record(0x67, 0x4200,
               r.pageCountsFail ? Out(0x8000) : Out(0, r.emsFreePages, 0, r.emsTotalPages));
    if (b.emmEntry.IsNull()) {
        img.Record(0x67, 0x3F00, Out(0x8400));
        return;
    }
    Regs e = Out(0x0000);
    e.es = b.emmEntry.seg;
    e.di = b.emmEntry.off;
    img.Record(0x67, 0x3F00, e);
    img.Record(pc::image::kEmm386Entry, 0x1200, Out(0x1200, b.hasUpper ? kBridgeMcb : 0xFFFF));
}

}  // namespace

MachineImage BuildMachine(const MachineRecipe& recipe) {
    Build b(recipe);
    WriteRom(b.mem);
    WriteBiosData(b);
    WriteDosEntries(b);
    PlaceLowDrivers(b);
    PlaceChains(b);
    LayChains(b);
    LinkDeviceChain(b);
    HookDriverVectors(b);
    WriteUpperRecord(b);
    if (b.selfPsp == 0) throw std::invalid_argument("no block is the report program's own");
    RecordDosAndBios(b);
    RecordXms(b);
    RecordEms(b);
    return std::move(b.img);
}

}  // namespace memreport::imagegen
