/*
 * Writes generated pictures as PNG files, reads them back and compares the pixels with the source
 * scaled up by the zoom. Pattern makes the source, Zoomed the expected result, and Scratch a
 * folder for the files, which each test removes at its end. A stored file from an earlier writer
 * pins the pixels across a change of compression, and the last test covers refusals on both sides.
 */
#include "platform/front/common/png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using front::Picture;

namespace {

// A picture with every channel changing: red across, green down, blue in a
// checker of both, and a white diagonal.
std::vector<uint32_t> Pattern(int width, int height) {
    // Channels wrap at 256: at x = 43 red is 258 & 0xFF = 2. On the diagonal white replaces all
    // three.
    std::vector<uint32_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.push_back(x == y ? 0xFFFFFFu
                                 : uint32_t(x * 6 & 0xFF) << 16 | uint32_t(y * 10 & 0xFF) << 8 |
                                       uint32_t((x ^ y) * 8 & 0xFF));
    return rgb;
}

// The picture scaled up by zoom, as the dump should hold it.
std::vector<uint32_t> Zoomed(const std::vector<uint32_t>& rgb, int width, int height, int zoom) {
    std::vector<uint32_t> out;
    // Integer division repeats each source pixel: at zoom 3, output columns 0 to 2 read source
    // column 0 and column 3 reads source column 1.
    for (int y = 0; y < height * zoom; ++y)
        for (int x = 0; x < width * zoom; ++x)
            out.push_back(rgb[size_t(y / zoom) * size_t(width) + size_t(x / zoom)]);
    return out;
}

fs::path Scratch(const std::string& name) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("png-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(Png, DumpsReadBackAsTheSamePixels) {
    struct Case {
        const char* name;
        int width, height, zoom;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 1},
        {"a game screen", 320, 200, 1},
        {"a game screen at 4x", 320, 200, 4},
        {"odd sizes at 3x", 7, 3, 3},
        {"a desktop at 8x", 64, 48, 8},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> rgb = Pattern(c.width, c.height);
        const fs::path file = Scratch("dump.png");
        ASSERT_TRUE(front::WritePng(file.string(), c.width, c.height, rgb, c.zoom)) << c.name;
        Picture p;
        std::string error;
        ASSERT_TRUE(front::ReadPng(file.string(), p, error)) << c.name << ": " << error;
        EXPECT_EQ(p.width, c.width * c.zoom) << c.name;
        EXPECT_EQ(p.height, c.height * c.zoom) << c.name;
        EXPECT_TRUE(p.rgb == Zoomed(rgb, c.width, c.height, c.zoom)) << c.name;
    }
    // Joining an empty name leaves a trailing separator, so parent_path() gives the scratch folder
    // itself.
    fs::remove_all(Scratch("").parent_path());
}

TEST(Png, ADumpOfTheEarlierWriterHasTheSamePixelsAsOneOfToday) {
    // The earlier writer stored its pixels uncompressed; the file is one it
    // wrote of Pattern(40, 25) at 2x.
    Picture before, after;
    std::string error;
    // ZINE_SOURCE has to hold the root of the source tree, as the fixture's path is built from it.
    const std::string fixture = std::string(std::getenv("ZINE_SOURCE")) +
                                "/platform/front/tests/data/stored-deflate-40x25-zoom2.png";
    ASSERT_TRUE(front::ReadPng(fixture, before, error)) << error;
    const fs::path file = Scratch("today.png");
    ASSERT_TRUE(front::WritePng(file.string(), 40, 25, Pattern(40, 25), 2));
    ASSERT_TRUE(front::ReadPng(file.string(), after, error)) << error;
    EXPECT_EQ(before.width, 80);
    EXPECT_EQ(before.height, 50);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    // Decoded pixels are compared, not file bytes, which differ with the compression.
    EXPECT_TRUE(after.rgb == before.rgb);
    EXPECT_LT(fs::file_size(file), fs::file_size(fixture) / 4) << "today's dump is compressed";
    fs::remove_all(file.parent_path());
}

TEST(Png, RefusesWhatItCannotWriteOrRead) {
    // Twelve pixels fill 4x3 exactly, so the 4x4 call below is four short.
    const std::vector<uint32_t> rgb(12, 0x123456);
    const fs::path file = Scratch("refused.png");
    EXPECT_FALSE(front::WritePng(file.string(), 4, 3, rgb, 0)) << "zoom 0";
    EXPECT_FALSE(front::WritePng(file.string(), 4, 4, rgb, 1)) << "too few pixels";
    EXPECT_FALSE(front::WritePng(file.string(), 0, 3, rgb, 1)) << "no width";
    // A refused call must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(
        front::WritePng((file.parent_path() / "no-such-folder" / "x.png").string(), 4, 3, rgb, 1));

    // A good dump cut short, one bit of its pixel data changed, and text are
    // no pictures.
    ASSERT_TRUE(front::WritePng(file.string(), 4, 3, rgb, 2));
    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string flipped = good;
    // IEND takes the last 12 bytes and the IDAT's check value the 4 before it; 2 further back is
    // the second-last byte of the IDAT's data.
    const size_t inData = good.size() - 12 - 4 - 2;  // before IEND and the IDAT's check value
    flipped[inData] = char(flipped[inData] ^ 0x10);
    for (const std::string& bad :
         {good.substr(0, good.size() / 2), flipped, std::string("not a picture")}) {
        Picture p;
        std::string error;
        EXPECT_FALSE(front::DecodePng(bad, p, error)) << bad.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
    fs::remove_all(file.parent_path());
}

}  // namespace
