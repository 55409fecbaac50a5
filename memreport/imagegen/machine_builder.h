// Lays out a DOS machine in memory from a short recipe: the interrupt
// vectors, the BIOS data area, DOS's list of lists and device chain, the
// chains of memory control blocks with their PSPs and environments, and the
// answers the machine's services give. The default machine of lens and the
// test machines are built with it; nothing is hand-edited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/image.h"

namespace memreport::imagegen {

// A device driver's header: name (padded to 8) and attribute word.
struct Driver {
    std::string device;
    uint16_t attr = 0x8000;  // character device
    bool ems = false;        // the EMS driver: vector 67h points at it
    bool xms = false;        // the XMS driver: its entry lies in it
};

// A piece of DOS's own "SD" block (DOS 5 and later): a driver loaded by
// DEVICE= (type 'D') or a table (FILES, BUFFERS ...).
struct SubBlock {
    char type = 'D';
    std::string name;  // the driver's file name
    uint16_t paras = 0;
    bool hasDriver = false;
    Driver driver;
};

// One block of a memory chain, in chain order.
struct Block {
    enum Kind { Free, Dos, Program, Environment, Data } kind = Free;
    std::string name;    // MCB name field (written under DOS 4 and later)
    uint16_t paras = 0;  // size without the MCB; 0 on the last block: up to the chain's end
    // Environment and Data blocks: the program they belong to, by its name
    // among the Program blocks (empty: the nearest Program before).
    std::string ownerName;
    std::vector<SubBlock> subs;  // Dos blocks
    bool command = false;        // Program: the command interpreter
    bool self = false;           // Program: the report program itself
    bool mouse = false;          // Program: the mouse driver
    bool hasDriver = false;      // a driver at offset 0 of the block (DEVICEHIGH)
    Driver driver;
    std::string environment;  // Environment: its strings, NUL separated
};

// A driver loaded into DOS's own memory before the first MCB (DOS 3 and 4).
struct LowDriver {
    Driver driver;
    uint16_t paras = 0;
};

// What a machine is made of: its DOS and BIOS, the XMS and EMS drivers and
// what they answer, and the blocks of its memory chains. BuildMachine lays
// it out as an image.
struct MachineRecipe {
    uint8_t dosMajor = 6, dosMinor = 22;
    uint8_t trueVersionFlags = 0x10;  // DH of INT 21h AX=3306h: 10h DOS in the HMA
    uint16_t conventionalK = 640;

    bool biosExtended = true;  // INT 15h AH=88h exists
    uint16_t biosExtendedK = 0;

    bool xms = true;
    uint16_t xmsVersion = 0x0300, xmsRevision = 0x035F;
    bool hmaExists = true, hmaFree = false, a20 = true;
    uint8_t umbError = 0xB1;  // BL of a refused UMB request
    uint16_t xmsLargestK = 0, xmsFreeK = 0;
    uint16_t dosExtendedK = 0;  // list of lists offset 45h

    bool ems = true;  // an EMS driver among the drivers (Driver::ems)
    uint8_t emsVersion = 0x40;
    uint16_t pageFrame = 0xE000;  // 0: the page-frame call fails
    bool pageCountsFail = false;
    uint16_t emsTotalPages = 0, emsFreePages = 0;
    bool emm386Entry = true;  // the private entry of EMM386

    uint16_t dosDataSeg = 0x00C9;  // where the list of lists lives
    uint16_t firstMcb = 0x0255;
    std::vector<LowDriver> lowDrivers;
    std::vector<Block> conventional;
    // Upper memory (DOS 5 and later): the blocks from upperBase up to
    // upperEnd; the chain starts with DOS's bridge block at 9FFFh.
    std::vector<Block> upper;
    uint16_t upperBase = 0xC800, upperEnd = 0xE000;
    bool upperLinked = false;
    // Vector 2Eh's segment when not the command interpreter's PSP (0).
    uint16_t commandVectorSeg = 0;
};

// Builds the image. Throws std::invalid_argument when the blocks do not fit.
pc::image::MachineImage BuildMachine(const MachineRecipe& recipe);

// The built-in machine of lens: DOS 6.22 high with HIMEM, EMM386, upper
// memory in use, a few resident programs and drivers.
MachineRecipe DefaultRecipe();

// The named test machines (the default among them), for tests, the fuzz
// seeds and lens-imagegen.
struct NamedMachine {
    const char* name;
    const char* what;
    MachineRecipe (*recipe)();
};
const std::vector<NamedMachine>& Machines();

}  // namespace memreport::imagegen
