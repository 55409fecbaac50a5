// The names host files have on the PC.
#include "platform/pc/dos_names.h"

#include <gtest/gtest.h>

namespace {

// A name that loses more than its case gets ~1. "zinewerks" has nine letters, one over the limit
// of eight, so six are kept: ZINEWE~1. In "read me.text" the space goes and the extension is cut
// to three letters.
TEST(DosNames, HostNamesBecomeShortNames) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"PYROCAT.HLP", "PYROCAT.HLP"},
        {"pyrocat.hlp", "PYROCAT.HLP"},  // the case alone is no loss
        {"bin", "BIN"},
        {"zinewerks", "ZINEWE~1"},
        {"games", "GAMES"},
        {"read me.text", "README~1.TEX"},
        {"a.b.c", "AB~1.C"},
        {".config", "CONFIG~1"},
        {"build-release", "BUILD-~1"},
        {"spiel+spaß", "SPIEL_~1"},
        {"...", "_"},
        {"", "_"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::dos::ShortName(c.host), c.dos) << c.host;
}

// An absolute path keeps only its last folder, shortened, below C:, and a doubled slash counts as
// one. A relative path gets no drive letter.
TEST(DosNames, AFileIsNamedByItsFolderUnderC) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"/home/player/games/zinewerks/PYROCAT.HLP", "C:\\ZINEWE~1\\PYROCAT.HLP"},
        {"/usr/share/games/zinewerks/PYROCAT.WAR", "C:\\ZINEWE~1\\PYROCAT.WAR"},
        {"/opt/zine/bin//PYROCAT.HGH", "C:\\BIN\\PYROCAT.HGH"},
        {"/PYROCAT.HLP", "C:\\PYROCAT.HLP"},
        {"PYROCAT.HLP", "PYROCAT.HLP"},
        {"data/pyrocat.hlp", "DATA\\PYROCAT.HLP"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::dos::PcPath(c.host), c.dos) << c.host;
}

}  // namespace
