// The upper and high memory status: five yes/no answers, mostly from the XMS
// driver, probed once before anything is written.
#include "memreport/lens.h"

namespace memreport {

// The function number goes into AH and AL stays zero, so 07h is called with AX=0700h. The call
// jumps through state.XmsEntry, which must already hold what XmsEntryPoint returned.
pc::Regs XmsCall(uint8_t function, uint16_t dx, uint8_t bl) {
    pc::Regs r;
    r.ax = uint16_t(function << 8);
    r.dx = dx;
    r.set_bl(bl);
    pc::FarCall(state.XmsEntry, r);
    return r;
}

bool XmsInstalled() {
    pc::Regs r;
    r.ax = 0x4300;
    pc::Intr(0x2F, r);
    return r.al() & 0x80;
}

pc::FarPtr XmsEntryPoint() {
    pc::Regs r;
    r.ax = 0x4310;
    pc::Intr(0x2F, r);
    return {r.es, r.bx};
}

namespace {

void StatusRow(const char* label, bool yes) {
    Write(label);
    ReportLine(yes ? "YES" : " NO");
}

}  // namespace

// Returning early below DOS 3 or without a driver leaves the XMS answers as they were and XmsEntry
// unset.
void ProbeMemoryStatus() {
    MemoryStatus& st = state.Status;
    if (state.DosMajor >= 5) {
        pc::Regs r;
        r.ax = 0x3306;  // true version
        pc::Intr(0x21, r);
        // The whole byte is compared, so a DH of 18h, with the ROM bit set as well, gives no.
        st.DosHigh = r.dh() == 0x10;  // in the HMA, and not in ROM
    }
    if (state.DosMajor < 3 || !XmsInstalled()) return;
    state.XmsEntry = XmsEntryPoint();
    st.HmaExists = XmsCall(0x00).dx == 1;
    st.A20Enabled = XmsCall(0x07).ax == 1;
    // This really allocates the HMA, so a success has to be released or later programs would find
    // it taken.
    st.HmaAvailable = XmsCall(0x01, 0xFFFF).al() == 1;
    if (st.HmaAvailable) XmsCall(0x02);  // give it back at once
    // FFFFh paragraphs is nearly 1 MiB, more than upper memory can hold, so the request is meant
    // to fail. The error code is the answer: 80h means the function does not exist.
    st.UmbImplemented = XmsCall(0x10, 0xFFFF).bl() != 0x80;
}

void MemoryStatusSection() {
    const MemoryStatus& st = state.Status;
    ReportLine(kRuler);
    ReportLine(" UPPER AND HIGH MEMORY STATUS");
    ReportLine("");
    ReportLine(" ITEM                                   STATUS");
    ReportLine(" ----                                   ------");
    StatusRow(" Address Line A20  -- Line enabled       ", st.A20Enabled);
    StatusRow(" High Memory Area  -- Implemented        ", st.HmaExists);
    StatusRow(" High Memory Area  -- Memory Available   ", st.HmaAvailable);
    StatusRow(" Upper Memory Area -- Implemented        ",
              st.UmbImplemented || state.UpperChainSkipped);
    StatusRow(" DOS               -- Loaded High        ", st.DosHigh);
    ReportLine("");
}

}  // namespace memreport
