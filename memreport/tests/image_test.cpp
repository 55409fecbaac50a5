// The machine-image format, the services an installed image answers,
// reports on damaged memory chains, and the recipes the builder refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/lens.h"
#include "memreport/tests/lens_run.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"

using namespace memreport_test;
using pc::image::MachineImage;

namespace {
// The length 12 is passed explicitly because the literal holds zero bytes, and without it the
// string would stop at the first one. Bytes 8 and 9 are the format number, low byte first, which
// the "other format" case replaces with 2.
std::string Header() {
    return std::string("LENSIMG\x1a\x01\x00\x00\x00", 12);
}
// Builds a record as its tag, a 16-bit body length with the low byte first, then the body. A body
// over 65535 bytes would get a wrapped length, so keep them shorter.
std::string Rec(const char* tag, const std::string& body) {
    std::string r = tag;
    r += char(body.size() & 0xFF);
    r += char(body.size() >> 8);
    return r + body;
}
// Low byte first: 10FFEFh becomes EF FF 10 00.
std::string Dw(uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// The body is 22 bytes: the interrupt, the AX key with its low byte first, and 18 zero bytes.
std::string Answer(uint16_t key) {
    std::string b = {char(0x21), 0, char(key), char(key >> 8)};
    return Rec("AN", b + std::string(18, '\0'));
}
// Parsing a file needs at least the 3000h answer; leaving it out is a case of its own below.
std::string Required() {
    return Answer(0x3000) + Answer(0x5200) + Answer(0x6200);
}
}  // namespace

TEST(ImageFormat, RoundTripsMemoryAndAnswers) {
    MachineImage img = Machine("default");
    // FFFF:FFFF is FFFF0h + FFFFh = 10FFEFh, the highest address a real-mode pointer reaches.
    img.memory[0x10FFEF] = 0x42;  // the last byte of the HMA
    std::string bytes = pc::image::Serialize(img);
    EXPECT_LT(bytes.size(), 40000u);  // runs of one byte are stored as fills
    MachineImage back;
    std::string error;
    ASSERT_TRUE(pc::image::Parse(bytes, back, error)) << error;
    EXPECT_EQ(back.memory, img.memory);
    ASSERT_EQ(back.answers.size(), img.answers.size());
    // The answers are compared by count and by this one sample, so a new Answer field is not
    // covered unless it is checked here too.
    const pc::image::Answer* a = back.Find(pc::image::kXmsEntry, 0x0800);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->out.dx, img.Find(pc::image::kXmsEntry, 0x0800)->out.dx);
}

TEST(ImageFormat, MalformedFilesAreRefusedWithAReason) {
    std::string ok = Header() + Required() + Rec("EN", "");
    // Each case breaks one rule. The ME record starts on the last valid byte, 10FFEFh, so its
    // second byte falls outside; the fill ends at 100000h + 10000h = 110000h, 16 bytes too far.
    // The record past the end announces 255 bytes and brings 3. Some cases also lack the required
    // answers, so Parse has to report the bad record before it looks for those.
    struct Case {
        const char* name;
        std::string bytes;
        // A part of the expected message, not the whole text.
        const char* reason;
    } cases[] = {
        {"empty", "", "not a machine image"},
        {"wrong magic", "LENSIMX\x1a" + ok.substr(8), "not a machine image"},
        {"other format", ok.substr(0, 8) + std::string("\x02\x00", 2) + ok.substr(10), "format 2"},
        {"no end record", Header() + Required(), "truncated"},
        {"record past the end", Header() + "ME" + std::string("\xff\x00", 2) + "abc", "truncated"},
        {"memory past the HMA",
         Header() + Rec("ME", Dw(0x10FFEF) + "ab") + Required() + Rec("EN", ""), "beyond 1 MiB"},
        {"fill past the HMA",
         Header() + Rec("MF", Dw(0x100000) + Dw(0x10000) + "x") + Rec("EN", ""), "beyond 1 MiB"},
        {"short answer", Header() + Rec("AN", std::string(10, '\0')) + Rec("EN", ""),
         "malformed answer"},
        {"unknown record", Header() + Rec("ZZ", "") + Rec("EN", ""), "unknown record"},
        {"bytes after the end", ok + "x", "after its end"},
        {"no version answer", Header() + Answer(0x5200) + Answer(0x6200) + Rec("EN", ""),
         "AX=3000h"},
    };
    for (const Case& c : cases) {
        MachineImage img;
        std::string error;
        EXPECT_FALSE(pc::image::Parse(c.bytes, img, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    // The unaltered file must parse, or the refusals above could come from a mistake in the
    // helpers.
    MachineImage img;
    std::string error;
    EXPECT_TRUE(pc::image::Parse(ok, img, error)) << error;
    EXPECT_FALSE(pc::image::LoadFile("/nonexistent/x.img", img, error));
    EXPECT_NE(error.find("/nonexistent/x.img"), std::string::npos);
}

TEST(ImageServices, AnswersComeFromTheRecordingAndTheHost) {
    pc::ResetMachine();
    MachineImage img = Machine("default");
    pc::Regs byAh;  // an answer keyed by AH alone serves every AL
    byAh.ax = 0x00AB;
    img.Record(0x2F, 0x7A00, byAh);
    pc::image::Install(img);
    pc::Regs r;
    r.ax = 0x3000;
    pc::Intr(0x21, r);
    // AL holds the major version and AH the minor: 16h is 22, hence 6.22.
    EXPECT_EQ(r.ax, 0x1606);
    r = {};
    r.ax = 0x7A05;
    pc::Intr(0x2F, r);
    EXPECT_EQ(r.ax, 0x00AB) << "the answer keyed 7A00h";
    r = {};
    r.ax = 0x3567;  // from the vector table in memory
    pc::Intr(0x21, r);
    EXPECT_EQ(r.es, pc::GetVector(0x67).seg);
    r = {};
    r.ax = 0x4400;
    r.bx = 1;
    pc::Intr(0x21, r);  // the quiet front end has no console
    EXPECT_FALSE(r.carry());
    // Bit 7 marks a device and bit 1 the console output; both together would mean standard output
    // is the console.
    EXPECT_NE(r.dx & 0x82, 0x82);
    r = {};
    // The route lens takes to XMS: installation check, entry point in ES:BX, then a far call with
    // the function in AH. Function 08h returns the total free extended memory in DX, in K.
    r.ax = 0x4300;
    pc::Intr(0x2F, r);
    EXPECT_EQ(r.al(), 0x80);
    r.ax = 0x4310;
    pc::Intr(0x2F, r);
    pc::Regs x;
    x.ax = 0x0800;
    pc::FarCall({r.es, r.bx}, x);
    EXPECT_EQ(x.dx, 5312);
    // The keyboard still works behind the image's vector 16h.
    pc::bios::PushKey(0x1C0D);
    // The key was pushed beforehand because function 00h waits until there is one to read.
    r = {};
    r.ax = 0x0000;
    pc::Intr(0x16, r);
    EXPECT_EQ(r.ax, 0x1C0D);
}

TEST(ImageServices, AnImageHandedOverIsTheSameMachineAsOneCopied) {
    // Copied, the image leaves page 0 of the machine as its own (BIOS data
    // area and all) and the pages it does not use zero; handed over, the
    // same, with the recording still answering.
    MachineImage img = Machine("default");
    img.memory[0x9F000] = 0x5A;  // a byte alone in its page
    pc::ResetMachine();
    pc::image::Install(img);
    // The yardstick for both later installs, so it has to be taken before the next reset.
    const pc::MemoryBytes copied = pc::machine().memory;
    pc::ResetMachine();
    // A leftover byte at 80010h, which either kind of install must clear to 0.
    pc::PokeB(0x8000, 0x10, 0x77);  // where the image has zeros
    // The const cast asks for the copying install and leaves img whole for the move further down.
    pc::image::Install(static_cast<const MachineImage&>(img));
    EXPECT_TRUE(pc::machine().memory == copied) << "copied over a byte the image does not have";
    pc::ResetMachine();
    pc::PokeB(0x8000, 0x10, 0x77);
    pc::image::Install(std::move(img));
    EXPECT_TRUE(pc::machine().memory == copied) << "handed over";
    EXPECT_EQ(pc::PeekB(0x8000, 0x10), 0);
    EXPECT_EQ(pc::PeekB(0x9F00, 0), 0x5A);
    // Checks that the recorded answers moved along with the memory.
    pc::Regs r;
    r.ax = 0x3000;
    pc::Intr(0x21, r);
    EXPECT_EQ(r.ax, 0x1606);
}

TEST(ImageServices, TheKeyboardWorksWhateverTheImageVectorsSay) {
    struct Case {
        const char* name;
        pc::FarPtr vec16;
    } cases[] = {{"no keyboard vector", {0, 0}}, {"keyboard where DOS is", {0x00C9, 0x0600}}};
    for (const Case& c : cases) {
        MachineImage img = Machine("default");
        // Vector 16h lies at 16h * 4 = 58h, offset first and then segment, each low byte first.
        img.memory[0x58] = uint8_t(c.vec16.off);
        img.memory[0x59] = uint8_t(c.vec16.off >> 8);
        img.memory[0x5A] = uint8_t(c.vec16.seg);
        img.memory[0x5B] = uint8_t(c.vec16.seg >> 8);
        Outcome run = RunLensOn(img, {{"/NOPAUSE", "/ENDPAUSE"}, true, "key Enter\nwait 5"});
        EXPECT_EQ(run.code, 0) << c.name;
    }
}

// Damaged chains end their walks; the rest of the report is still written.
TEST(DamagedChains, WalksEndInsteadOfHanging) {
    // Each damage function gets a fresh default image. With memory full of M, every MCB claims
    // 4D4Dh paragraphs, so a walk steps 4D4Eh segments at a time and passes FFFFh within four
    // blocks.
    struct Case {
        const char* name;
        void (*damage)(MachineImage&);
        const char* mustShow;
    } cases[] = {
        {"a block running past 1 MiB",
         [](MachineImage& m) {
             // The MCB sits one paragraph below its block, with the size in bytes 3 and 4. FFFFh
             // paragraphs are 1048560 bytes, shown as 1024.0 K. The walk stops here, so
             // ProgramSize finds no later block to add.
             uint32_t mcb = 0x0519 * 16 - 16;  // COMMAND's MCB
             m.memory[mcb + 3] = 0xFF;
             m.memory[mcb + 4] = 0xFF;
         },
         "  0519h        1048560    1024.0     COMMAND"},
        {"a block ending at 1 MiB exactly",
         [](MachineImage& m) {
             // WalkChain computes the next segment in 32 bits, so 10000h counts as past FFFFh. Cut
             // to 16 bits it would be 0, and a row for low memory would sort ahead of 0257h.
             uint32_t mcb = 0x0519 * 16 - 16;  // COMMAND's: 0518h + 1 + FAE7h = 10000h
             m.memory[mcb + 3] = 0xE7;
             m.memory[mcb + 4] = 0xFA;
         },
         "----------------------\n  0257h           ****"},  // no block at segment 0 before it
        {"a device chain that loops back to NUL",
         [](MachineImage& m) {
             // CON of the BIOS file points back at NUL instead of AUX
             uint32_t con = 0x0070 * 16 + 0x23;
             // The list of lists is at 00C9:0026 and the NUL header 22h further on, at offset 48h.
             uint32_t nul = 0x00C9 * 16 + 0x26 + 0x22;
             // A device header begins with the offset and segment of the next one. DeviceRows
             // stops when it meets NUL again, having already listed the drivers ahead of CON.
             m.memory[con] = uint8_t(nul - 0x00C9 * 16);
             m.memory[con + 1] = 0;
             m.memory[con + 2] = 0xC9;
             m.memory[con + 3] = 0x00;
         },
         "Device=EMM386"},
        {"memory full of M",
         [](MachineImage& m) { std::fill(m.memory.begin() + 0x500, m.memory.end(), 'M'); },
         "DOS VERSION: 6.22"},
        {"an upper chain starting at FFFF:0000 in the HMA",
         [](MachineImage& m) {
             // UpperStart takes the first upper segment from BX of this answer. The block at FFFEh
             // reads as 4D4Dh paragraphs long, which puts the next one past FFFFh and ends the
             // walk.
             pc::Regs r;
             r.bx = 0xFFFE;
             m.Record(pc::image::kEmm386Entry, 0x1200, r);
             std::fill(m.memory.begin() + 0xFFFE0, m.memory.end(), 'M');
         },
         "XMS VERSION"},
    };
    for (const Case& c : cases) {
        MachineImage img = Machine("default");
        c.damage(img);
        Outcome run = RunLensOn(img, {});
        EXPECT_EQ(run.code, 0) << c.name;
        EXPECT_NE(run.out.find(c.mustShow), std::string::npos) << c.name << "\n" << run.out;
        // The XMS figures come from a later section, so finding them shows that the report went on
        // after the damaged map.
        EXPECT_NE(run.out.find("FREE EXTENDED (XMS) MEMORY"), std::string::npos) << c.name;
    }
}

TEST(MachineBuilder, RefusesRecipesThatDoNotFit) {
    using memreport::imagegen::LowDriver;
    using memreport::imagegen::MachineRecipe;
    // Every change starts from a fresh default recipe and relies on its block order: DOS first, an
    // environment at index 2, the report program last.
    struct Case {
        const char* name;
        void (*change)(MachineRecipe&);
        const char* reason;
    } cases[] = {
        {"a low driver over the first MCB",
         [](MachineRecipe& m) {
             m.lowDrivers.push_back(LowDriver{{"BIG"}, 0x1000});
         },
         "the low drivers run into the first MCB"},
        {"the last upper block past the area's end",
         [](MachineRecipe& m) { m.upper.back().paras = 0x2000; }, "the blocks run past their area"},
        {"no room left for the last block",
         [](MachineRecipe& m) { m.conventional[1].paras = 0x9800; }, "no room for the last block"},
        {"an environment of a program not there",
         [](MachineRecipe& m) { m.conventional[2].ownerName = "NOBODY"; },
         "no program named NOBODY"},
        {"DOS's pieces larger than its block",
         [](MachineRecipe& m) { m.conventional[0].paras = 0x0010; }, "sub-blocks overflow"},
        {"no block of the report program",
         [](MachineRecipe& m) { m.conventional.back().self = false; },
         "no block is the report program's own"},
    };
    for (const Case& c : cases) {
        MachineRecipe recipe = memreport::imagegen::DefaultRecipe();
        c.change(recipe);
        try {
            memreport::imagegen::BuildMachine(recipe);
            // Reached only when BuildMachine did not throw.
            ADD_FAILURE() << c.name << ": built";
        } catch (const std::invalid_argument& e) {
            // The whole message must match here, unlike the Parse reasons.
            EXPECT_STREQ(e.what(), c.reason) << c.name;
        }
    }
}
