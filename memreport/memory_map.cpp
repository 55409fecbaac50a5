// The memory map: one row per program, resident program, device driver and
// notable free area of conventional and upper memory, read from DOS's own
// chains, and the conventional totals.
#include <algorithm>
#include <vector>

#include "memreport/lens.h"

namespace memreport {

namespace {

using pc::PeekB;
using pc::PeekW;

const char* const kColumnHeading = " ADDRESS     SIZE (bytes) (in K)     PROGRAM OR DEVICE NAME";
const char* const kColumnDashes = " -------     ------------ ------     ----------------------";
const char* const kLargestFree = "     < Largest Free Area >";

bool FullTable() {
    return state.RowTable.size() >= size_t(kMaxRows);
}

void AddRow(const std::string& row) {
    if (!FullTable()) state.RowTable.push_back(row.substr(0, kRowWidth));
}

// Columns 1 to 32 of a memory row: address, size in bytes, size in K.
std::string RowPrefix(uint16_t segment, uint32_t bytes) {
    return "  " + HexWord(segment) + "h  " + RightInt(int32_t(bytes), 13) +
           FixedText(bytes, 1024, 1, 10);
}

// The name field of the MCB at segment s, up to 8 characters, stopping at
// the first byte 0.
std::string McbName(uint32_t s) {
    std::string name;
    for (uint16_t i = 0; i < 8; ++i) {
        uint8_t c = PeekB(uint16_t(s), uint16_t(8 + i));
        if (c == 0) break;
        name += char(c);
    }
    return name;
}

bool NameStartsWithLetter(uint32_t s) {
    uint8_t c = PeekB(uint16_t(s), 8);
    return c >= 'A' && c <= 'Z';
}

// Bytes of the program whose block is at MCB segment s: the block and the
// first further block its owner holds, in sorted order.
uint32_t ProgramSize(uint32_t s) {
    uint32_t paras = PeekW(uint16_t(s), 3);
    for (const OwnedBlock& b : state.OwnedBlocks)
        if (b.owner == s + 1) {
            paras += b.size;
            break;
        }
    return paras * 16;
}

void ProgramBlockRow(uint32_t s) {
    uint16_t owner = PeekW(uint16_t(s), 1);
    uint16_t size = PeekW(uint16_t(s), 3);
    bool last = PeekB(uint16_t(s), 0) != 'M';
    if (owner == 0) return;  // a free block
    if (owner == s + 1) {    // a program's own block
        if (owner == state.CommandSegments[0] || owner == state.CommandSegments[1]) {
            if (size < 128 || state.CollectPass) return;
            AddRow(RowPrefix(owner, ProgramSize(s)) + "     COMMAND");
            return;
        }
        if (state.CollectPass) return;
        if (!last)
            AddRow(RowPrefix(owner, ProgramSize(s)) + "     TSR");
        else
            AddRow(RowPrefix(owner, uint32_t(size) * 16) + kLargestFree);
        return;
    }
    // an environment or data block, or one of DOS's
    if (state.CollectPass && state.OwnedBlocks.size() < size_t(kMaxRows))
        state.OwnedBlocks.push_back({owner, size});
}

void NamedBlockRow(uint32_t s) {
    if (state.CollectPass) return;
    uint16_t owner = PeekW(uint16_t(s), 1);
    uint16_t size = PeekW(uint16_t(s), 3);
    bool last = PeekB(uint16_t(s), 0) != 'M';
    uint16_t segment = uint16_t(s + 1);
    if (owner == 0) {  // a free upper-memory block: only the largest counts
        if (int32_t(size) > state.LargestFreeUpper) {
            state.LargestFreeUpper = size;
            state.LargestFreeRow = RowPrefix(segment, uint32_t(size) * 16) + kLargestFree;
        }
        return;
    }
    if (FullTable()) return;
    if (last) {
        AddRow(RowPrefix(segment, uint32_t(size) * 16) + kLargestFree);
        return;
    }
    std::string row = RowPrefix(segment, ProgramSize(s)) + "     ";
    if (owner > s && owner < s + size) row += McbName(s);  // the block holds its owner's PSP
    AddRow(row);
}

// Walks one chain from the MCB at `first`. A chain starts only with an "M"
// block and ends with the first block of another signature, which is handled
// too. A block that would put the next MCB past 1 MiB also ends the walk:
// MCBs only ever follow each other upwards, so a damaged chain can neither
// loop nor lead out of memory.
void WalkChain(uint16_t first, bool upper) {
    if (PeekB(first, 0) != 'M') return;
    uint32_t s = first;
    for (;;) {
        uint8_t sig = PeekB(uint16_t(s), 0);
        uint16_t owner = PeekW(uint16_t(s), 1);
        bool named;
        if (upper)
            named = owner == 0 || (owner != 8 && NameStartsWithLetter(s));
        else
            named = state.DosMajor >= 4 && owner != 0 && owner != 8 && NameStartsWithLetter(s);
        if (named)
            NamedBlockRow(s);
        else
            ProgramBlockRow(s);
        if (sig != 'M') break;
        uint32_t next = s + PeekW(uint16_t(s), 3) + 1;
        if (next > 0xFFFF) break;
        s = next;
    }
}

// The EMS driver's name, as the upper walk tests it.
bool EmsDriverNamed() {
    pc::FarPtr v = pc::GetVector(0x67);
    char name[9] = {};
    pc::PeekBytes({v.seg, 0x0A}, name, 8);
    std::string n(name, 8);
    return n == "EMMXXXX0" || n == "EMMQXXX0";
}

// The first upper-memory MCB: from the EMM386 entry when the driver offers
// one, else from DOS's disk-buffer information record.
uint16_t UpperStart(pc::FarPtr bufferInfo) {
    pc::Regs r;
    r.ax = 0x3F00;  // EMM386 private entry point
    r.cx = 0x5145;
    r.dx = 0x4D4D;
    pc::Intr(0x67, r);
    if (r.ah() == 0) {
        pc::FarPtr entry{r.es, r.di};
        pc::Regs q;
        q.ax = 0x1200;
        pc::FarCall(entry, q);
        return q.bx;
    }
    return PeekW(bufferInfo.seg, uint16_t(bufferInfo.off + 0x1F));
}

}  // namespace

pc::FarPtr ListOfLists() {
    pc::Regs r;
    r.ax = 0x5200;
    pc::Intr(0x21, r);
    return {r.es, r.bx};
}

void TakeCommandSegments() {
    pc::Regs r;
    r.ax = 0x352E;
    pc::Intr(0x21, r);
    state.CommandSegments[0] = state.CommandSegments[1] = r.es;
    if (state.DosMajor >= 5) {
        pc::Regs q;
        q.ax = 0x5500;      // command interpreter's entry
        q.set_carry(true);  // an interpreter that does not answer leaves it set
        pc::Intr(0x2F, q);
        if (!q.carry()) state.CommandSegments[0] = q.ds;
    }
}

void WalkMemoryChains() {
    state.LargestFreeRow.clear();
    pc::FarPtr lol = ListOfLists();
    WalkChain(PeekW(lol.seg, uint16_t(lol.off - 2)), false);
    if (state.DosMajor < 5) return;

    state.UpperChainSkipped = true;
    if (!EmsDriverNamed()) return;
    pc::FarPtr info{PeekW(lol.seg, uint16_t(lol.off + 0x14)),
                    PeekW(lol.seg, uint16_t(lol.off + 0x12))};
    if (PeekW(info.seg, uint16_t(info.off + 0x1C)) & 1) return;  // linked: walked above
    state.UpperChainSkipped = false;
    uint16_t start = UpperStart(info);
    if (start == 0xFFFF) return;
    WalkChain(start, true);
    if (!state.LargestFreeRow.empty() && !FullTable())
        state.RowTable.push_back(state.LargestFreeRow);
}

void DeviceRows() {
    pc::FarPtr lol = ListOfLists();
    uint16_t nul = 0x22;
    if (state.DosMajor < 3)
        nul = 0x17;
    else if (state.DosMajor == 3 && state.DosMinor == 0)
        nul = 0x28;
    pc::FarPtr h{lol.seg, uint16_t(lol.off + nul)};
    // A header seen before ends the walk: a damaged chain cannot loop.
    std::vector<bool> seen(pc::kMemorySize + 16, false);
    for (;;) {
        uint32_t at = (uint32_t(h.seg) << 4) + h.off;
        if (seen[at]) break;
        seen[at] = true;
        if (h.seg != 0x0070 && h.off == 0 && !FullTable()) {
            std::string row =
                "  " + HexWord(h.seg) + "h  " + "         ****" + "       *.*" + "     ";
            for (uint16_t i = 0; i < 8; ++i) row += char(PeekB(h.seg, uint16_t(0x0A + i)));
            row += "   Device=" + McbName(uint16_t(h.seg - 1));
            AddRow(row);
        }
        pc::FarPtr next{PeekW(h.seg, uint16_t(h.off + 2)), PeekW(h.seg, h.off)};
        if (next.off == 0xFFFF) break;
        h = next;
    }
}

void BuildRowTable() {
    state.LargestFreeUpper = -1;
    state.RowTable.clear();
    state.OwnedBlocks.clear();

    state.CollectPass = true;
    WalkMemoryChains();
    // This exchange order decides which of several blocks of one owner
    // comes first; keep it.
    std::vector<OwnedBlock>& ob = state.OwnedBlocks;
    for (size_t i = 0; i < ob.size(); ++i)
        for (size_t j = 0; j < ob.size(); ++j)
            if (ob[i].owner < ob[j].owner) std::swap(ob[i], ob[j]);

    state.CollectPass = false;
    WalkMemoryChains();
    DeviceRows();

    for (std::string& row : state.RowTable)
        for (char& c : row)
            if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7E) c = ' ';
    std::vector<std::string>& rt = state.RowTable;
    for (size_t i = 0; i < rt.size(); ++i)
        for (size_t j = 0; j < rt.size(); ++j)
            if (rt[i] < rt[j]) std::swap(rt[i], rt[j]);
}

void PrintMemoryMap() {
    ReportLine(kRuler);
    ReportLine("             * STANDARD MEMORY AREA (MAX 640K) *");
    ReportLine("");
    ReportLine(kColumnHeading);
    ReportLine(kColumnDashes);
    bool upperShown = false;
    for (const std::string& row : state.RowTable) {
        if (!upperShown && row.size() > 2 && uint8_t(row[2]) >= 'A') {
            upperShown = true;
            ReportLine("");
            ReportLine(kRuler);
            ReportLine("             * UPPER MEMORY AREA (640K to 1024K) *");
            ReportLine("");
            ReportLine(kColumnHeading);
            ReportLine(kColumnDashes);
        }
        ReportLine(row);
    }
    ReportLine("");
}

uint32_t HeapFreeBytes() {
    return 0;
}
uint32_t HeapLargestFree() {
    return 0;
}

void ConventionalTotals() {
    pc::Regs r;
    pc::Intr(0x12, r);  // memory size in K
    uint16_t k = r.ax;
    Write(FigureLine(k, "K)---TOTAL CONVENTIONAL MEMORY"));
    ReportLine("");
    uint32_t bytes = HeapFreeBytes() + state.ProgramImageSize;
    Write(RightInt(int32_t(bytes), 10) + " bytes (" + FixedText(bytes, 1024, 0, 5) +
          "K)---FREE CONVENTIONAL MEMORY");
    ReportLine("");
    bytes = HeapLargestFree() + state.ProgramImageSize;
    Write(RightInt(int32_t(bytes), 10) + " bytes (" + FixedText(bytes, 1024, 0, 5) +
          "K)---CONTIGUOUS CONVENTIONAL MEMORY");
    ReportLine("");
    ReportLine("");
}

}  // namespace memreport
