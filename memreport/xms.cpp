// The extended memory and XMS section.
#include "memreport/lens.h"

namespace memreport {

namespace {
const char* const kXmsNotInstalled = " XMS DRIVER NOT INSTALLED";

// Write leaves the line open and the empty ReportLine ends it, so the figure counts as one line
// towards a pause.
void Figure(int32_t k, const char* label) {
    Write(FigureLine(k, label));
    ReportLine("");
}
}  // namespace

void ExtendedSection() {
    ReportLine(kRuler);
    pc::Regs r;
    r.ax = 0x8800;  // extended memory size
    pc::Intr(0x15, r);
    // A set top bit is taken as a failed call, as when the BIOS returns 86h in AH for a function
    // it lacks.
    if (r.ax & 0x8000) {
        ReportLine(kXmsNotInstalled);
        ReportLine("");
        ReportLine("         0 bytes (    0K)---STANDARD EXTENDED MEMORY");
        return;
    }
    // Kept in state because XmsSection prints it, with or without a driver; it has to be set
    // before that call.
    state.StandardExtendedLine = FigureLine(r.ax, "K)---STANDARD EXTENDED MEMORY");
    if (state.DosMajor < 3) {
        ReportLine(kXmsNotInstalled);
        return;
    }
    XmsSection();
}

void XmsSection() {
    if (!XmsInstalled()) {
        ReportLine(kXmsNotInstalled);
        ReportLine("");
        ReportLine(state.StandardExtendedLine);
        ReportLine("");
        return;
    }
    state.XmsEntry = XmsEntryPoint();
    pc::Regs v = XmsCall(0x00);
    // The version numbers are BCD, so the low byte is printed as hex digits: AX = 0300h gives
    // 3.00.
    Write(" XMS VERSION: " + std::to_string(v.ah()) + "." + HexByte(v.al()) + "  " +
          "      DRIVER VERSION: " + std::to_string(v.bh()) + "." + HexByte(v.bl()));
    ReportLine("");
    ReportLine("");
    ReportLine(state.StandardExtendedLine);
    pc::Regs q = XmsCall(0x08, 0, 0);
    // XMS function 08h returns the largest free block in AX and the total free memory in DX, both
    // in kilobytes.
    int32_t largest = q.ax, free = q.dx;
    if (state.DosMajor >= 4) {
        pc::FarPtr lol = ListOfLists();
        // From DOS 4 on, the word at offset 45h of the list of lists holds the extended memory
        // size in kilobytes; the used figure is that less the free memory.
        int32_t total = pc::PeekW(lol.seg, uint16_t(lol.off + 0x45));
        Figure(total, "K)---TOTAL EXTENDED (XMS) MEMORY");
        Figure(total - free, "K)---USED EXTENDED (XMS) MEMORY");
    }
    Figure(largest, "K)---CONTIGUOUS EXTENDED (XMS) MEMORY");
    Figure(free, "K)---FREE EXTENDED (XMS) MEMORY");
    ReportLine("");
}

}  // namespace memreport
