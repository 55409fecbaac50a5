// The shipped dialog face draws the saver's texts pixel for pixel as the
// window's font library does, and a damaged face file is refused.
#include "platform/front/web/atlas_face.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/front/desktop/ttf_face.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which stops both tests at their first assertion.
std::string FaceBytes() {
    std::ifstream in(ZINE_DIALOG_FACE, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Both faces draw from the same origin, so the offset cancels out when two sets are compared. A
// set also ignores the order in which dots arrive and any dot drawn twice.
std::set<std::pair<int, int>> Dots(win::TextFace& face, const std::string& text, bool bold) {
    std::set<std::pair<int, int>> dots;
    face.Draw(text, bold, 3, 5, [&](int x, int y) { dots.insert({x, y}); });
    return dots;
}

}  // namespace

TEST(AtlasFace, DrawsTheSaversTextsAsTheWindowDoes) {
    front::AtlasFace atlas;
    std::string error;
    ASSERT_TRUE(atlas.Parse(FaceBytes(), error)) << error;
    // Installed before textFace() is called, because the reference fetched next is the yardstick
    // for the comparisons below.
    ASSERT_TRUE(front::InstallDialogFace(error)) << error;
    win::TextFace& window = win::textFace();
    const char* const texts[] = {
        "Whirligram Screen Saver",
        "Password Options",
        "&Password Protected",
        "Pause &Between Patterns:",
        "Spee&d:",
        "Fastest",
        "Slowest",
        "No Pause",
        "Change Password",
        "&Retype New Password:",
        "That password is not correct.",
        "v. 1.0 rev. 3",
        "Written for Zinewerks",
        "OK",
        "Cancel",
        "The screen saver is password protected. Type the password to go back to work.",
        "Quit one or more applications to increase available memory, and then try again.",
        "The quick brown fox jumps over the lazy dog 0123456789",
        "AV To Ty Wa yj fj",
    };
    EXPECT_EQ(atlas.Height(), window.Height());
    for (const char* t : texts)
        for (bool bold : {false, true}) {
            // Width needs a check of its own: the space after the last dot of a line moves no dot,
            // so the sets could match while the widths differ.
            EXPECT_EQ(atlas.Width(t, bold), window.Width(t, bold)) << t << (bold ? " (bold)" : "");
            EXPECT_EQ(Dots(atlas, t, bold), Dots(window, t, bold)) << t << (bold ? " (bold)" : "");
        }
}

TEST(AtlasFace, DamagedFilesAreRefused) {
    const std::string good = FaceBytes();
    // The cases below cut `good` at offset 3 and at size() - 1; on an empty string the first would
    // throw and the second would wrap around.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a face", "PNG" + good.substr(3)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
    };
    // Each case gets a fresh face and error string, so a refusal cannot be left over from the case
    // before. The "PNG" case keeps the length and changes just the first three bytes.
    for (const Case& c : cases) {
        front::AtlasFace face;
        std::string error;
        EXPECT_FALSE(face.Parse(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}
