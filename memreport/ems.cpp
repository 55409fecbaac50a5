// The expanded memory (EMS) section.
#include "memreport/lens.h"

namespace memreport {

void EmsSection() {
    ReportLine(kRuler);
    pc::Regs v;
    v.ax = 0x3567;
    pc::Intr(0x21, v);
    // DOS returns the vector for INT 67h in ES:BX. An EMS driver has its device name at offset 0Ah
    // of that segment, and the first three letters are enough here. The null segment is ruled out
    // first, so low memory is not read as a header.
    bool installed = v.es != 0 && pc::PeekB(v.es, 0x0A) == 'E' && pc::PeekB(v.es, 0x0B) == 'M' &&
                     pc::PeekB(v.es, 0x0C) == 'M';
    if (!installed) {
        ReportLine(" EMS DRIVER NOT INSTALLED");
        ReportLine("");
        return;
    }
    pc::Regs r;
    r.ax = 0x4600;  // version; its status is not examined
    pc::Intr(0x67, r);
    // The version is two BCD digits in AL: 0x40 prints as 4.0.
    Write(" EMS VERSION: " + std::to_string(r.al() >> 4) + "." + std::to_string(r.al() & 0x0F) +
          " ");
    r = pc::Regs{};
    r.ax = 0x4100;  // page frame
    pc::Intr(0x67, r);
    if (r.ah() == 0) Write("        PAGE FRAME: " + HexWord(r.bx) + "h");
    ReportLine("");
    ReportLine("");
    r = pc::Regs{};
    r.ax = 0x4200;  // page counts
    pc::Intr(0x67, r);
    if (r.ah() != 0) {
        ReportLine("         0 bytes (    0K)---EMS MEMORY");
    } else {
        // Counts are in 16K pages. They are widened because 65535 * 16 does not fit in 16 bits.
        int32_t total = r.dx, free = r.bx;
        Write(FigureLine(total * 16, "K)---TOTAL EXPANDED (EMS) MEMORY"));
        ReportLine("");
        Write(FigureLine((total - free) * 16, "K)---USED EXPANDED (EMS) MEMORY"));
        ReportLine("");
        Write(FigureLine(free * 16, "K)---FREE EXPANDED (EMS) MEMORY"));
        ReportLine("");
    }
    ReportLine("");
}

}  // namespace memreport
