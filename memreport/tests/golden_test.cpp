// Whole reports compared with the golden files in golden/. On a mismatch the
// actual report is written beside the test binary (lens-actual/NAME.txt) and
// the differing lines are shown. LENS_REGENERATE=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "memreport/imagegen/machine_builder.h"
#include "memreport/tests/lens_run.h"
#include "tests/support/support.h"

using namespace memreport_test;

namespace {

// Lines are paired by position, not aligned: one inserted line makes the lines after it differ
// too, which is why the output stops after 20 differences.
std::string LineDiff(const std::string& want, const std::string& got) {
    std::vector<std::string> a = Lines(want), b = Lines(got);
    std::ostringstream d;
    int shown = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) && shown < 20; ++i) {
        const std::string* x = i < a.size() ? &a[i] : nullptr;
        const std::string* y = i < b.size() ? &b[i] : nullptr;
        if (x && y && *x == *y) continue;
        d << "line " << i + 1 << ":\n  want |" << (x ? *x : "<none>") << "|\n  got  |"
          << (y ? *y : "<none>") << "|\n";
        ++shown;
    }
    return d.str();
}

// A failed ASSERT leaves only this function, so the callers' loops still go on to the next
// machine.
void CompareGolden(const std::string& name, const pc::image::MachineImage& img) {
    Outcome run = RunLensOn(img, {});
    ASSERT_EQ(run.code, 0) << name;
    std::string golden = SourcePath("memreport/tests/golden/" + name + ".txt");
    const char* regen = std::getenv("LENS_REGENERATE");
    // Only the exact value 1 regenerates. The return skips the comparison, so such a run passes
    // whatever the report says.
    if (regen && std::string(regen) == "1") {
        std::ofstream(golden, std::ios::binary) << run.out;
        return;
    }
    std::string want = tests::ReadAll(golden);
    // The texts are compared byte for byte, so even a missing final newline fails, although
    // LineDiff would then list nothing.
    if (want != run.out) {
        std::filesystem::create_directories("lens-actual");
        std::ofstream("lens-actual/" + name + ".txt", std::ios::binary) << run.out;
        ADD_FAILURE() << name << ": the report differs from " << golden << " (actual in "
                      << std::filesystem::absolute("lens-actual/" + name + ".txt").string() << ")\n"
                      << LineDiff(want, run.out);
    }
}

}  // namespace

// Each machine's name is also its golden file's name, so a new machine needs a file of its own.
TEST(Golden, GeneratedMachines) {
    for (const auto& m : memreport::imagegen::Machines())
        CompareGolden(m.name, memreport::imagegen::BuildMachine(m.recipe()));
}

TEST(Golden, DosboxFixtures) {
    for (const char* name : {"dosbox-ems-umb", "dosbox-plain"}) {
        pc::image::MachineImage img;
        std::string error;
        ASSERT_TRUE(pc::image::LoadFile(SourcePath("memreport/tests/fixtures/") + name + ".img",
                                        img, error))
            << error;
        CompareGolden(name, img);
    }
}
