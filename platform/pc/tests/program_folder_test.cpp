// The program folder in two layers: where each DOS file call lands when the
// program runs installed (the user's folder over the installed data), and
// that nothing changes in the build tree.
#include "platform/pc/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/pc/dos.h"
#include "platform/pc/dosfile.h"
#include "platform/pc/printer.h"
#include "platform/pc/test_hooks.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder holding the two layers and a current folder, staged as
// the layers of the running program; the current folder is entered.
struct Installed : ::testing::Test {
    // This has to stay the first member, because the initialisers of user, data and here below
    // read its path.
    tests::ScratchFolder scratch{"zine-layers"};
    std::string user = (scratch.path / "home/.local/share/zinewerks").string();
    std::string data = (scratch.path / "usr/share/zinewerks").string();
    std::string here = (scratch.path / "here").string();
    // The folder the program believes it runs from. The tests build names on it and expect them to
    // land in user or data instead.
    std::string program = pc::dos::ProgramDir();
    // Taken at construction, before SetUp enters here. TearDown goes back to it while the scratch
    // folder still exists, since members are destroyed after TearDown.
    fs::path before = fs::current_path();

    void SetUp() override {
        // The user's folder is left uncreated, so that a test can show it appearing with the first
        // save.
        fs::create_directories(data);
        fs::create_directories(here);
        fs::current_path(here);
        pc::dos::StageProgramLayers(user, data);
    }
    void TearDown() override {
        pc::dos::ClearProgramLayers();
        fs::current_path(before);
    }
    void Put(const std::string& folder, const std::string& name, const std::string& bytes) {
        fs::create_directories(folder);
        // Write is given a name inside the scratch folder, so the absolute path is cut back to one
        // such as home/.local/share/zinewerks/BOTH.TXT.
        scratch.Write(fs::relative(fs::path(folder) / name, scratch.path).string(), bytes);
    }
};

TEST_F(Installed, EachPathLandsInItsLayer) {
    Put(data, "PYROCAT.HLP", "installed help");
    Put(data, "BOTH.TXT", "installed");
    Put(user, "BOTH.TXT", "the user's");
    Put(user, "mixed.txt", "lower case");
    Put(data, "whirlhlp.tll", "installed note");
    Put(here, "local.tll", "current folder");
    struct Case {
        const char* what;
        std::string path;
        pc::dos::Access access;
        std::string expected;
    };
    const auto R = pc::dos::Access::Read, W = pc::dos::Access::Write;
    // A name under the program folder that is in neither layer resolves to the user's folder,
    // while a bare name found nowhere stays as given. A write under the program folder goes to the
    // user's folder even when just the installed file exists, and a bare name that is written
    // stays in the current folder.
    const Case cases[] = {
        {"only installed, read", program + "/PYROCAT.HLP", R, data + "/PYROCAT.HLP"},
        {"in both, the user's wins", program + "/BOTH.TXT", R, user + "/BOTH.TXT"},
        {"a DOS name finds the lower-case file", program + "/MIXED.TXT", R, user + "/mixed.txt"},
        {"in neither, read", program + "/NONE.DAT", R, user + "/NONE.DAT"},
        {"written", program + "/PYROCAT.HGH", W, user + "/PYROCAT.HGH"},
        {"written over the installed file", program + "/PYROCAT.HLP", W, user + "/PYROCAT.HLP"},
        {"the folder written with a trailing slash", program + "//NEW.DAT", W, user + "/NEW.DAT"},
        {"a bare name in the current folder", "local.tll", R, "local.tll"},
        {"a bare name only installed", "whirlhlp.tll", R, data + "/whirlhlp.tll"},
        {"a bare name found nowhere", "gone.tll", R, "gone.tll"},
        {"a bare name written", "whirlhlp.tll", W, "whirlhlp.tll"},
        {"another folder", here + "/BOTH.TXT", R, here + "/BOTH.TXT"},
        {"a relative path with a folder", "sub/whirlhlp.tll", R, "sub/whirlhlp.tll"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::dos::HostPath(c.path, c.access), c.expected) << c.what;
}

TEST_F(Installed, TheTopTenIsReadFromTheDataAndWrittenToTheUsersFolder) {
    Put(data, "PYROCAT.HGH", "installed table");
    const std::string table = program + "/PYROCAT.HGH";
    std::string bytes;
    ASSERT_EQ(pc::dos::ReadFile(table, bytes), pc::dos::ErrOk);
    EXPECT_EQ(bytes, "installed table");
    // The save replaces the table in the user's folder only.
    EXPECT_FALSE(fs::exists(user));
    // The user's folder does not exist at this point, so the save has to create it as well.
    ASSERT_EQ(pc::dos::WriteFile(table, "new table"), pc::dos::ErrOk);
    EXPECT_EQ(tests::ReadAll(fs::path(user) / "PYROCAT.HGH"), "new table");
    // The mask keeps the nine permission bits, which must come to 0700: the new folder is closed
    // to group and others.
    EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(tests::ReadAll(fs::path(data) / "PYROCAT.HGH"), "installed table");
    ASSERT_EQ(pc::dos::ReadFile(table, bytes), pc::dos::ErrOk);
    EXPECT_EQ(bytes, "new table");
    // Deleting it shows the installed one again.
    ASSERT_EQ(pc::dos::DeleteFile(table), pc::dos::ErrOk);
    ASSERT_EQ(pc::dos::ReadFile(table, bytes), pc::dos::ErrOk);
    EXPECT_EQ(bytes, "installed table");
}

TEST_F(Installed, AHelpTextOpenedByHandleFallsBackToTheInstalledOne) {
    Put(data, "lenshelp.tll", "note");
    uint16_t handle = 0, got = 0;
    // The name is upper case, the file lower case, and the current folder has neither, so the
    // handle can come from the data folder alone.
    ASSERT_EQ(pc::dos::OpenHandle("LENSHELP.TLL", pc::dos::OpenRead, handle), pc::dos::ErrOk);
    char buf[16] = {};
    EXPECT_EQ(pc::dos::ReadHandle(handle, buf, sizeof buf, got), pc::dos::ErrOk);
    // The string is cut at got, so the comparison checks the count too: 4 bytes of the 16 asked
    // for.
    EXPECT_EQ(std::string(buf, got), "note");
    pc::dos::CloseHandle(handle);
    EXPECT_EQ(pc::dos::OpenHandle("MISSING.TLL", pc::dos::OpenRead, handle),
              pc::dos::ErrFileNotFound);
}

TEST_F(Installed, ThePrinterDefaultsToTheUsersFolder) {
    // A value inherited from the shell would hide the default.
    unsetenv("ZINE_LPT1");
    EXPECT_EQ(pc::printer::Path(), user + "/lpt1.prn");
    setenv("ZINE_LPT1", "named.prn", 1);
    EXPECT_EQ(pc::printer::Path(), "named.prn");
    unsetenv("ZINE_LPT1");
}

TEST_F(Installed, AProductMissingHereIsTheOneInstalledBesideThisProgram) {
    // The test binary stands in for an installed program beside this one.
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    std::string upper = self;
    // The cast keeps a negative char away from toupper, which accepts just EOF and unsigned char
    // values.
    for (char& c : upper) c = char(std::toupper(uint8_t(c)));
    // The name asked for has another folder, upper case and an extension; the answer carries the
    // real file's spelling without .EXE.
    EXPECT_EQ(pc::dos::HostProgram(here + "/" + upper + ".EXE"), program + "/" + self);
    Put(here, "lens", "#!/bin/sh\n");
    fs::permissions(fs::path(here) / "lens", fs::perms::owner_all);
    EXPECT_EQ(pc::dos::HostProgram(here + "/lens.exe"), here + "/lens");
    // With no such program in either place the path comes back unchanged, extension included.
    EXPECT_EQ(pc::dos::HostProgram(here + "/nothing.exe"), here + "/nothing.exe");
}

TEST(BuildTree, EveryPathStaysAsTheProgramGaveIt) {
    // Drops layers an earlier test in this process may have staged, so the order of the tests does
    // not matter.
    pc::dos::ClearProgramLayers();
    EXPECT_TRUE(pc::dos::Layers().data.empty());
    const std::string program = pc::dos::ProgramDir();
    for (const std::string& path : {program + "/PYROCAT.HGH", std::string("whirlhlp.tll")})
        for (pc::dos::Access a : {pc::dos::Access::Read, pc::dos::Access::Write})
            EXPECT_EQ(pc::dos::HostPath(path, a), path) << path;
    unsetenv("ZINE_LPT1");
    EXPECT_EQ(pc::printer::Path(), "lpt1.prn");
    EXPECT_EQ(pc::dos::HostProgram("/nowhere/lens.exe"), "/nowhere/lens.exe");
}

}  // namespace
