// Recorded machines: a machine image holds the memory of a PC (1 MiB and the
// HMA) and the answers its services gave, so that a program that reads DOS's
// memory structures and calls those services sees that machine on any host.
// The file format is described in docs/machine-image.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/machine.h"

namespace pc::image {

// Services an answer can belong to: an interrupt number, or one of the two
// far entry points a driver hands out.
enum : uint8_t {
    kXmsEntry = 0xF1,     // the XMS driver's entry (from INT 2Fh AX=4310h)
    kEmm386Entry = 0xF2,  // the EMM386 private entry (from INT 67h AH=3Fh)
};

// One recorded call: the service, the AX it was called with, and every
// register as the service returned it.
struct Answer {
    uint8_t service = 0;
    uint16_t key = 0;
    Regs out;
};

struct MachineImage {
    MemoryBytes memory = MemoryBytes(kMemorySize);
    std::vector<Answer> answers;

    // The answer for a call, matched on the whole AX first, then on AH alone
    // (an answer recorded with AL 0); nullptr when none was recorded.
    const Answer* Find(uint8_t service, uint16_t ax) const;
    // Adds or replaces an answer.
    void Record(uint8_t service, uint16_t key, const Regs& out);
};

// Reads an image from the bytes of a file. False with a one-line reason when
// the bytes are not a well-formed image; `out` is then unspecified.
bool Parse(const std::string& bytes, MachineImage& out, std::string& error);
// The bytes of the file for an image: memory runs of one byte value are
// stored as fills, everything else as raw runs.
std::string Serialize(const MachineImage& img);
// Parse over a host file; the reason names the file.
bool LoadFile(const std::string& path, MachineImage& out, std::string& error);

// Puts the image into machine(): copies its memory, then places host
// handlers where its vectors 21h, 12h, 15h, 2Fh and 67h point and at the XMS
// and EMM386 entries it recorded, each answering from the recording. INT 21h
// answers 35h (get vector) from memory and passes what was not recorded
// (date, time) to dos::BasicInt21. The keyboard (16h) and, when the image
// has a mouse driver, the mouse (33h) are served by the host devices at the
// addresses the image's vectors hold, and the BIOS keyboard buffer starts
// empty. Call after ResetMachine.
void Install(const MachineImage& img);
// The same, taking the image's memory over instead of copying it (the image
// is left with memory of no use).
void Install(MachineImage&& img);

}  // namespace pc::image
