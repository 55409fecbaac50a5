// lens on the images LENSCAP recorded in DOSBox, against what DOSBox's own
// MEM printed in the same session.
#include <gtest/gtest.h>

#include <regex>

#include "memreport/tests/lens_run.h"
#include "tests/support/support.h"

using namespace memreport_test;

namespace {

// The first number before `label` in `text`, or -1.
long Number(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return -1;
    return std::stol(m[1].str());
}

}  // namespace

TEST(Dosbox, FiguresAgreeWithMem) {
    struct Case {
        const char* name;
        bool xms, ems, umb;
    } cases[] = {{"dosbox-ems-umb", true, true, true}, {"dosbox-plain", false, false, false}};
    for (const Case& c : cases) {
        std::string base = SourcePath("memreport/tests/fixtures/") + c.name;
        pc::image::MachineImage img;
        std::string error;
        ASSERT_TRUE(pc::image::LoadFile(base + ".img", img, error)) << error;
        std::string mem = tests::ReadAll(base + ".mem");
        std::string report = RunLensOn(img, {}).out;

        // MEM counts a KB or two less than the block DOS gives a program.
        long memConv = Number(mem, R"((\d+) Kb free conventional memory)");
        long lensConv = Number(report, R"(\(\s*(\d+)K\)---FREE CONVENTIONAL MEMORY)");
        ASSERT_GT(memConv, 0) << c.name;
        EXPECT_GE(lensConv, memConv) << c.name;
        EXPECT_LE(lensConv - memConv, 2) << c.name;

        long memXms = Number(mem, R"((\d+) Kb free extended memory)");
        long lensXms = Number(report, R"(\(\s*(\d+)K\)---FREE EXTENDED \(XMS\) MEMORY)");
        EXPECT_EQ(lensXms, c.xms ? memXms : -1) << c.name;

        long memEms = Number(mem, R"((\d+) Kb free expanded memory)");
        long lensEms = Number(report, R"(\(\s*(\d+)K\)---FREE EXPANDED \(EMS\) MEMORY)");
        EXPECT_EQ(lensEms, c.ems ? memEms : -1) << c.name;
        if (!c.ems) {
            EXPECT_NE(report.find(" EMS DRIVER NOT INSTALLED"), std::string::npos) << c.name;
        }

        // The largest free upper block, in whole K as MEM shows it.
        long memUmb = Number(mem, R"(largest UMB (\d+) Kb)");
        std::smatch m;
        std::regex upperFree(R"(  [A-F][0-9A-F]{3}h\s+(\d+)\s+[\d.]+\s+< Largest Free Area >)");
        bool found = std::regex_search(report, m, upperFree);
        EXPECT_EQ(found, c.umb) << c.name;
        if (found) {
            EXPECT_EQ(std::stol(m[1].str()) / 1024, memUmb) << c.name;
        }
    }
}
