// Rules of the memory map and the probes, each on the default machine with
// one thing changed.
#include <gtest/gtest.h>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/lens.h"
#include "memreport/tests/lens_run.h"

using namespace memreport_test;
using memreport::imagegen::Block;
using memreport::imagegen::MachineRecipe;

namespace {
std::string Report(const MachineRecipe& recipe) {
    return RunLensOn(memreport::imagegen::BuildMachine(recipe), {}).out;
}
// Plain substring match: spaces count, so a wanted row also fixes its columns.
bool Has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}
// Sizes are in paragraphs of 16 bytes, so Free(0x0200) is 8192 bytes. The kind stays at Block's
// default.
Block Free(uint16_t paras) {
    Block b;
    b.paras = paras;
    return b;
}

Block Program(const std::string& name, uint16_t paras) {
    Block b;
    b.kind = Block::Program;
    b.name = name;
    b.paras = paras;
    return b;
}
}  // namespace

// Each case starts from a new default recipe, changes it and looks for a piece of the report. The
// size in the shell's row is the sum of its block and its environment, conventional[1] and
// conventional[2]: 2624 + 512 = 3136 bytes as the recipe stands.
TEST(MemoryMap, RowsFollowTheOwnersOfTheBlocks) {
    struct Case {
        const char* name;
        void (*change)(MachineRecipe&);
        const char* want;  // a row or a piece of one
        bool present;
    } cases[] = {
        // Named blocks (DOS 4 and later) are rows whatever their size; the
        // shell's size rule is for DOS 3's blocks without names.
        {"a DOS 3 shell block under 2048 bytes gives no row",
         [](MachineRecipe& m) {
             m.dosMajor = 3;
             m.dosMinor = 30;
             // 0x007F paragraphs are 2032 bytes, one paragraph short of the limit; the next case
             // sits exactly on it.
             m.conventional[1].paras = 0x007F;
         },
         "COMMAND", false},
        {"a DOS 3 shell block of 2048 bytes does",
         [](MachineRecipe& m) {
             m.dosMajor = 3;
             m.dosMinor = 30;
             // 0x0080 * 16 = 2048 bytes, plus 512 of environment, gives the 2560 in the row.
             m.conventional[1].paras = 0x0080;
         },
         "           2560       2.5     COMMAND", true},
        {"a named shell block under 2048 bytes shows its name",
         [](MachineRecipe& m) { m.conventional[1].paras = 0x007F; },
         "           2544       2.5     COMMAND", true},
        {"an environment larger than its program adds up",
         [](MachineRecipe& m) { m.conventional[2].paras = 0x0300; },
         "          14912      14.6     COMMAND", true},
        {"a shell without a letter name found through INT 2Fh AX=5500h",
         [](MachineRecipe& m) {
             m.conventional[1].name = "_SHELL";  // not a letter: no named row
             m.conventional[2].ownerName = "_SHELL";
             m.commandVectorSeg = 0x00C9;
         },
         "  0519h           3136       3.1     COMMAND", true},
        {"DOS 4 has no AX=5500h: the same block is a TSR",
         [](MachineRecipe& m) {
             m.dosMajor = 4;
             m.dosMinor = 0;
             m.upper.clear();
             m.conventional[1].name = "_SHELL";  // not a letter: no named row
             m.conventional[2].ownerName = "_SHELL";
             // The row keeps the address and size of the case before, 0519h and 3136; only the
             // name column turns from COMMAND to TSR.
             m.commandVectorSeg = 0x00C9;
         },
         "  0519h           3136       3.1     TSR", true},
        {"of two equal free upper blocks the first is the largest",
         [](MachineRecipe& m) {
             // Both free blocks have 8192 bytes, so size alone cannot decide. A search that
             // replaced its best on an equal size would mark the later block instead of the one at
             // C801h.
             m.upper = {Free(0x0200), m.upper[1], m.upper[2], Free(0x0200), m.upper[4], m.upper[5]};
             m.upper.back().paras = 0;  // SMARTDRV reaches to the end
         },
         "  C801h           8192       8.0     < Largest Free Area >", true},
        {"the upper chain with its start in DOS's record alone",
         [](MachineRecipe& m) { m.emm386Entry = false; },
         "  D1ECh          57664      56.3     < Largest Free Area >", true},
        {"no upper chain start", [](MachineRecipe& m) { m.upper.clear(); }, "UPPER MEMORY AREA",
         false},
        {"upper memory from A000h comes under its own heading",
         [](MachineRecipe& m) {
             // The first block starts one paragraph above the base, after its 16-byte header,
             // hence A001h. The dashes in the wanted text pin the row to the top of its table.
             m.upperBase = 0xA000;
             m.upperEnd = 0xB000;
         },
         "----------------------\n  A001h", true},
        // A named block shows its name only when its owner lies inside it.
        {"an owner inside the block names it",
         [](MachineRecipe& m) {
             // Set before the insert, which moves this block to index 4. With one paragraph for
             // the added header, 0xFD + 2 + 1 = 0x100, and the next case has 0xFE + 1 + 1, so the
             // blocks behind keep the same addresses in both.
             m.upper[3] = Free(0x00FD);
             m.upper.insert(m.upper.begin() + 3, Program("TINY", 2));
         },
         "  CA29h             32       0.0     TINY", true},
        {"an owner exactly at the block's end does not",
         [](MachineRecipe& m) {
             m.upper[3] = Free(0x00FE);
             m.upper.insert(m.upper.begin() + 3, Program("TINY", 1));
         },
         "  CA29h             16       0.0     \n", true},
    };
    for (const Case& c : cases) {
        MachineRecipe recipe = memreport::imagegen::DefaultRecipe();
        c.change(recipe);
        std::string out = Report(recipe);
        EXPECT_EQ(Has(out, c.want), c.present) << c.name << "\n" << out;
    }
}

TEST(MemoryStatus, RowsFollowTheProbes) {
    // The flags 18h contain the 10h bit, so a test of that bit alone would give YES there; the
    // table expects NO.
    static const char kDosHigh[] = " DOS               -- Loaded High        ";
    struct Case {
        const char* name;
        void (*change)(MachineRecipe&);
        bool yes;
        const char* row = " Upper Memory Area -- Implemented        ";
    } cases[] = {
        {"XMS refuses with B0h", [](MachineRecipe& m) { m.umbError = 0xB0; }, true},
        {"not implemented, but no EMS: the walk is skipped",
         [](MachineRecipe& m) {
             // The next case has the same 80h but leaves EMS as it is, and there the answer is NO.
             m.umbError = 0x80;
             m.ems = false;
         },
         true},
        {"not implemented and a separate walk made", [](MachineRecipe& m) { m.umbError = 0x80; },
         false},
        {"DOS 4, not implemented",
         [](MachineRecipe& m) {
             m.dosMajor = 4;
             m.dosMinor = 0;
             m.umbError = 0x80;
             m.upper.clear();
         },
         false},
        // DOS is high only for the exact answer 10h (in the HMA).
        {"DOS in the HMA", [](MachineRecipe& m) { m.trueVersionFlags = 0x10; }, true, kDosHigh},
        {"DOS in ROM, 18h", [](MachineRecipe& m) { m.trueVersionFlags = 0x18; }, false, kDosHigh},
        {"ROM bit alone, 08h", [](MachineRecipe& m) { m.trueVersionFlags = 0x08; }, false,
         kDosHigh},
    };
    for (const Case& c : cases) {
        MachineRecipe recipe = memreport::imagegen::DefaultRecipe();
        c.change(recipe);
        std::string out = Report(recipe);
        // The answer is three columns wide, hence the blank before NO. A NO case must find its
        // line too, so a missing row fails either way.
        EXPECT_EQ(Has(out, std::string(c.row) + (c.yes ? "YES" : " NO")), true) << c.name;
    }
}

// The probe has to request the HMA to learn whether it is free. A driver that keeps state can show
// what a fixed answer cannot: that one request is made and then undone.
TEST(MemoryStatus, TheHmaProbeGivesTheHmaBack) {
    MachineRecipe recipe = memreport::imagegen::DefaultRecipe();
    recipe.trueVersionFlags = 0x00;  // DOS low: the HMA is free
    pc::image::MachineImage img = memreport::imagegen::BuildMachine(recipe);
    // INT 2Fh AX=4310h returns the XMS driver's entry point in ES:BX. The handler below is
    // installed at that same address, so calls to the driver reach it. The pointer leads into img,
    // which must outlive the run.
    const pc::image::Answer* entry = img.Find(0x2F, 0x4310);
    ASSERT_NE(entry, nullptr);
    // An XMS driver that keeps the HMA's state, behind the recorded one.
    bool hmaTaken = false;
    int requests = 0;
    RunOptions opt;
    opt.before = [&] {
        pc::InstallHandler({entry->out.es, entry->out.bx}, [&](pc::Regs& r) {
            switch (r.ah()) {
                case 0x01:
                    ++requests;
                    // AX = 1 is success. A second request without a release in between would get
                    // 0.
                    r.ax = hmaTaken ? 0 : 1;
                    hmaTaken = true;
                    break;
                case 0x02:
                    r.ax = hmaTaken ? 1 : 0;
                    hmaTaken = false;
                    break;
                case 0x00:
                    // DX = 1 in the version call says that an HMA exists.
                    r.dx = 1;
                    break;
                default:
                    r.ax = 0;
                    break;
            }
        });
    };
    std::string out = RunLensOn(img, opt).out;
    EXPECT_TRUE(Has(out, " High Memory Area  -- Memory Available   YES"));
    EXPECT_TRUE(Has(out, " DOS               -- Loaded High         NO"));
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(hmaTaken);
}
