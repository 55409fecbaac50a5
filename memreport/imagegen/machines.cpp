// The machines lens knows by name: its built-in default and the test
// machines, each a few changes to a plain recipe.
#include <string>

#include "memreport/imagegen/machine_builder.h"

namespace memreport::imagegen {

namespace {

Block Prog(const std::string& name, uint16_t paras) {
    Block b;
    b.kind = Block::Program;
    b.name = name;
    b.paras = paras;
    return b;
}

// With no owner given, BlockOwner assigns the block to the next Program after it in the same
// chain, so an environment placed after its own program has to name it.
Block Env(uint16_t paras, const std::string& owner = "") {
    Block b;
    b.kind = Block::Environment;
    b.paras = paras;
    b.ownerName = owner;
    return b;
}

// An empty owner means the last Program before this block in the chain, the opposite direction
// from Env.
Block DataOf(const std::string& owner, uint16_t paras) {
    Block b;
    b.kind = Block::Data;
    b.paras = paras;
    b.ownerName = owner;
    return b;
}

Block FreeBlock(uint16_t paras) {
    Block b;
    b.kind = Block::Free;
    b.paras = paras;
    return b;
}

// Kept as a Program so that the block owns itself, but hasDriver makes LayChain register a device
// header at its start instead of writing a PSP.
Block DriverBlock(const std::string& file, uint16_t paras, const std::string& device,
                  uint16_t attr = 0x8000) {
    Block b = Prog(file, paras);
    b.hasDriver = true;
    b.driver = {device, attr};
    return b;
}

SubBlock SubDriver(const std::string& file, uint16_t paras, const std::string& device,
                   bool xms = false, bool ems = false) {
    SubBlock s;
    s.type = 'D';
    s.name = file;
    s.paras = paras;
    s.hasDriver = true;
    // Driver declares ems before xms, the reverse of this function's parameters, so the two flags
    // are passed swapped.
    s.driver = {device, 0x8000, ems, xms};
    return s;
}

SubBlock Table(char type, const std::string& name, uint16_t paras) {
    SubBlock s;
    s.type = type;
    s.name = name;
    s.paras = paras;
    return s;
}

Block SystemData(std::vector<SubBlock> subs) {
    Block b;
    b.kind = Block::Dos;
    b.name = "SD";
    b.subs = std::move(subs);
    // Each piece has a one-paragraph header of its own. The six pieces of Dos6Conventional add up
    // to 0x02C2 paragraphs, exactly what WriteSubBlocks fills.
    for (const SubBlock& s : b.subs) b.paras = uint16_t(b.paras + s.paras + 1);
    return b;
}

Block Command(uint16_t paras) {
    Block b = Prog("COMMAND", paras);
    b.command = true;
    return b;
}

// Size 0 stretches to the end of the chain in the last position only, so this block must come
// last. BuildMachine throws if no block has self set.
Block Self() {
    Block b = Prog("LENS", 0);
    b.self = true;
    return b;
}

// The flag points vector 33h at offset 0x0180 of the block, so paras must be at least 0x0019 for
// that byte to lie inside it.
Block Mouse(uint16_t paras) {
    Block b = Prog("MOUSE", paras);
    b.mouse = true;
    return b;
}

// DOS 5 or 6 with HIMEM and EMM386 in the system data block.
std::vector<Block> Dos6Conventional() {
    Block env = Env(0x0020, "COMMAND");
    // The explicit length keeps the embedded NULs, where a plain literal would stop after COMSPEC.
    // It counts 54 characters and the final NUL; WriteEnvironment appends the rest of the ending.
    env.environment =
        std::string("COMSPEC=C:\\COMMAND.COM\0PROMPT=$P$G\0PATH=C:\\DOS;C:\\ZINE", 55);
    return {
        SystemData({SubDriver("HIMEM", 0x0045, "XMSXXXX0", true),
                    SubDriver("EMM386", 0x00BD, "EMMXXXX0", false, true), Table('F', "", 0x0110),
                    Table('X', "", 0x0010), Table('L', "", 0x001A), Table('S', "", 0x0080)}),
        Command(0x00A4),
        env,
        Env(0x000A),
        Mouse(0x0427),
        DataOf("MOUSE", 0x0030),
        FreeBlock(0x0012),
        Env(0x0012),
        Self(),
    };
}

MachineRecipe Default() {
    MachineRecipe m;
    m.conventional = Dos6Conventional();
    // The fixed blocks take 0x09EB paragraphs from C800h, so the last free block has its MCB at
    // D1EBh and gets 0x0E14 paragraphs, ending at E000h where the page frame starts.
    m.upper = {
        DriverBlock("ANSI", 0x0110, "CON", 0x8013),
        Env(0x0010),
        Prog("DOSKEY", 0x0105),
        FreeBlock(0x0100),
        Env(0x0010),
        Prog("SMARTDRV", 0x06B0),
        FreeBlock(0),
    };
    m.biosExtendedK = 0;
    m.dosExtendedK = 7168;
    m.xmsFreeK = 5312;
    m.xmsLargestK = 5248;
    m.emsTotalPages = 256;
    m.emsFreePages = 232;
    return m;
}

// DOS 3.3 on an AT without XMS or EMS: no names, drivers in DOS's memory.
MachineRecipe Dos33() {
    MachineRecipe m;
    m.dosMajor = 3;
    m.dosMinor = 30;
    m.xms = false;
    m.ems = false;
    m.biosExtendedK = 384;
    m.dosDataSeg = 0x0070 + 0x0050;
    m.firstMcb = 0x0A30;
    m.lowDrivers = {{{"CON", 0x8013}, 0x0070}, {{"\001SDRIVE", 0x0842}, 0x0120}};
    // DOS 3 writes no MCB names, yet the recipe's names still serve to find an owner, so "COMMAND"
    // resolves here too.
    Block env = Env(0x000A, "COMMAND");
    m.conventional = {
        Command(0x0AC),   env,         Env(0x0008), Prog("", 0x0380), FreeBlock(0x0020),
        Prog("", 0x0060), Env(0x0009), Self()};
    return m;
}

// DOS 3.0: the same machine, with NUL at DOS 3.0's own place in the list
// of lists.
MachineRecipe Dos30() {
    MachineRecipe m = Dos33();
    // Minor version 0 makes LinkDeviceChain put NUL at offset 0x28 of the list of lists instead of
    // 0x22.
    m.dosMinor = 0;
    return m;
}

// DOS 5 with the upper chain linked into the conventional one.
MachineRecipe Dos5Linked() {
    MachineRecipe m = Default();
    m.dosMajor = 5;
    m.dosMinor = 0;
    // The last conventional MCB becomes 'M' instead of 'Z', so a walk runs on through the bridge
    // block at 9FFFh into upper memory.
    m.upperLinked = true;
    m.trueVersionFlags = 0x10;
    return m;
}

// DOS 6.0 high with HIMEM only: no EMS, no separate upper walk.
MachineRecipe Dos6Hma() {
    MachineRecipe m = Default();
    m.dosMinor = 0;
    m.ems = false;
    m.upper.clear();
    m.conventional[0].subs[1] = SubDriver("SETVER", 0x0020, "SETVERXX");
    // SETVER is smaller than the EMM386 piece it replaces, so the block is rebuilt to bring its
    // size down from 0x02C2 to 0x0225 paragraphs.
    m.conventional[0] = SystemData(m.conventional[0].subs);
    m.umbError = 0x80;
    m.a20 = false;
    m.xmsFreeK = 7104;
    m.xmsLargestK = 7104;
    return m;
}

// More blocks than the row table holds.
MachineRecipe ManyRows() {
    MachineRecipe m = Default();
    // Drops the last environment and LENS; LENS goes back on at the end, because its size of 0
    // needs the last place. The chain then has 568 blocks.
    std::vector<Block> conv(m.conventional.begin(), m.conventional.end() - 2);
    for (int i = 0; i < 560; ++i) conv.push_back(Prog("T" + std::to_string(i), 0x0008));
    conv.push_back(Self());
    m.conventional = conv;
    return m;
}

MachineRecipe NoEms() {
    MachineRecipe m = Default();
    // The EMM386 header stays in the device chain, but vector 67h stays null and no EMS answers
    // are recorded.
    m.ems = false;
    m.upper.clear();
    return m;
}

MachineRecipe EmsNoFrame() {
    MachineRecipe m = Default();
    m.pageFrame = 0;
    m.emsVersion = 0x32;
    return m;
}

MachineRecipe EmsCountsFail() {
    MachineRecipe m = Default();
    m.pageCountsFail = true;
    // Relies on EMM386 being the second piece of the first block. Its ems flag stays set, so
    // vector 67h is still hooked under the new device name.
    m.conventional[0].subs[1].driver.device = "EMMQXXX0";
    m.emm386Entry = false;
    return m;
}

MachineRecipe NoInt15() {
    MachineRecipe m = Default();
    m.biosExtended = false;
    return m;
}

// DOS 4 recorded less extended memory at start than XMS now reports free.
MachineRecipe Dos4Negative() {
    MachineRecipe m;
    m.dosMajor = 4;
    m.dosMinor = 1;
    m.ems = false;
    // 1024K recorded by DOS against 2048K free in XMS: subtracting the second from the first gives
    // -1024K.
    m.dosExtendedK = 1024;
    m.xmsFreeK = 2048;
    m.xmsLargestK = 2048;
    m.biosExtendedK = 3072;
    m.hmaFree = true;
    m.umbError = 0x80;
    m.xmsVersion = 0x0200;
    m.xmsRevision = 0x0270;
    m.firstMcb = 0x0A00;
    m.dosDataSeg = 0x0112;
    m.lowDrivers = {{{"XMSXXXX0", 0xA000, false, true}, 0x0070}};
    m.conventional = {Command(0x00C0), Env(0x0010, "COMMAND"), Env(0x000C), Prog("PRINT", 0x0180),
                      Self()};
    return m;
}

}  // namespace

MachineRecipe DefaultRecipe() {
    return Default();
}

const std::vector<NamedMachine>& Machines() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries hold functions, and a recipe is made only when one is called.
    static const std::vector<NamedMachine> all = {
        {"default", "DOS 6.22 high with HIMEM, EMM386 and upper memory in use", Default},
        {"dos33", "DOS 3.3 on an AT without XMS or EMS", Dos33},
        {"dos30", "DOS 3.0 on an AT without XMS or EMS", Dos30},
        {"dos5-linked", "DOS 5 with the upper chain linked", Dos5Linked},
        {"dos6-hma", "DOS 6.0 in the HMA with HIMEM only", Dos6Hma},
        {"many-rows", "more blocks than the row table holds", ManyRows},
        {"no-ems", "DOS 6.22 without an EMS driver", NoEms},
        {"ems-no-frame", "an EMS 3.2 driver without a page frame", EmsNoFrame},
        {"ems-counts-fail", "an EMMQXXX0 driver whose page counts fail", EmsCountsFail},
        {"no-int15", "a BIOS without INT 15h AH=88h", NoInt15},
        {"dos4-negative", "DOS 4 that recorded less extended memory than XMS has free",
         Dos4Negative},
    };
    return all;
}

}  // namespace memreport::imagegen
