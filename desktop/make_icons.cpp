// The icon maker, run at build time: draws the menu icons of the installed
// programs in the hicolor theme's sizes from the programs' own art.
//
//   make_icons ico FILE NAME OUTDIR [SIZE...]        a Windows icon (the saver's)
//   make_icons art FILE IMAGE NAME OUTDIR [SIZE...]  image IMAGE of a sprite source (.art)
//
// Each writes OUTDIR/SIZExSIZE/apps/NAME.png for every size: the hicolor
// theme's, or the SIZEs given (the web site's 192 and 512). Sprite pixels are
// scaled by whole steps and centred on a clear ground, so the pixel art stays
// sharp; the icon, drawn for 32x32, is resampled by area to the other sizes.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/pc/machine.h"
#include "platform/win/resources.h"

namespace {

// The sizes drawn; the command line may name others.
std::vector<int> iconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// A picture as 0xAARRGGBB.
struct Picture {
    // Rows lie top to bottom without padding: pixel (x, y) is argb[y * width + x], and the vector
    // holds width * height entries.
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// Returns false in every case, so a caller can report and fail in a single return statement.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "make_icons: %s\n", message.c_str());
    return false;
}

// Binary mode keeps the bytes as stored. `out` stays untouched if the file cannot be opened; an
// empty file succeeds with an empty string.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WritePng(const std::string& path, const Picture& p) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> rows(size_t(p.width) * size_t(p.height) * 4);
    for (size_t i = 0; i < p.argb.size(); ++i) {
        uint32_t c = p.argb[i];
        // The bytes are written out one by one in red, green, blue, alpha order, so the host's
        // byte order plays no part: 0xFF102030 becomes 10 20 30 FF.
        rows[i * 4 + 0] = uint8_t(c >> 16);
        rows[i * 4 + 1] = uint8_t(c >> 8);
        rows[i * 4 + 2] = uint8_t(c);
        rows[i * 4 + 3] = uint8_t(c >> 24);
    }
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < p.height; ++y)
        rowPointers.push_back(&rows[size_t(y) * size_t(p.width) * 4]);
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero: `ok`
    // becomes false and control falls through to the clean-up. The two vectors are built before
    // this point, so a jump skips no destructor.
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        png_write_image(png, rowPointers.data());
        png_write_end(png, nullptr);
    }
    // Reached on success and failure alike; libpng accepts null structures here, which covers a
    // failed creation above.
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a full disk may show up only now.
    if (std::fclose(f) != 0) ok = false;
    return ok ? true : Fail("cannot write " + path);
}

// Scales by `step` whole pixels and centres the result on a clear square.
Picture Centred(const Picture& p, int size, int step) {
    // Zero has alpha 0, so whatever the picture does not cover stays clear.
    Picture out{size, size, std::vector<uint32_t>(size_t(size) * size_t(size), 0)};
    // An odd remainder leaves the extra pixel at the right and bottom. An 11x11 picture at size 16
    // with step 1 has 5 pixels over: 2 go left and 3 right. At size 48 with step 4 it is 44 wide,
    // with 2 on each side.
    int left = (size - p.width * step) / 2, top = (size - p.height * step) / 2;
    for (int y = 0; y < p.height * step; ++y)
        for (int x = 0; x < p.width * step; ++x)
            out.argb[size_t(top + y) * size_t(size) + size_t(left + x)] =
                p.argb[size_t(y / step) * size_t(p.width) + size_t(x / step)];
    return out;
}

// Resamples to size x size, each new pixel the area-weighted mean of the
// old ones it covers (colours weighted by their cover, so clear pixels do
// not darken the edges).
Picture ByArea(const Picture& p, int size) {
    Picture out{size, size, std::vector<uint32_t>(size_t(size) * size_t(size), 0)};
    // Old pixels per new pixel along each axis; 32 to 24 gives 1.333.
    const double sx = double(p.width) / size, sy = double(p.height) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0}, area = 0;
            // Visits the old pixels touched by the new one. With 32 to 24, column 1 covers 1.333
            // to 2.667, so u takes 1 and 2, each overlapping by 0.667. The min stops a rounded-up
            // end from passing the picture's edge.
            for (int v = int(y * sy); v < std::min(p.height, int(std::ceil((y + 1) * sy))); ++v)
                for (int u = int(x * sx); u < std::min(p.width, int(std::ceil((x + 1) * sx)));
                     ++u) {
                    // Overlap width times overlap height of old pixel (u, v) with the new pixel's
                    // footprint.
                    double w =
                        (std::min<double>(u + 1, (x + 1) * sx) - std::max<double>(u, x * sx)) *
                        (std::min<double>(v + 1, (y + 1) * sy) - std::max<double>(v, y * sy));
                    // Rounding in the products can bring in a neighbour that has no real overlap.
                    if (w <= 0) continue;
                    uint32_t c = p.argb[size_t(v) * size_t(p.width) + size_t(u)];
                    double a = (c >> 24) / 255.0;
                    sum[0] += w * a * ((c >> 16) & 255);
                    sum[1] += w * a * ((c >> 8) & 255);
                    sum[2] += w * a * (c & 255);
                    sum[3] += w * a;
                    area += w;
                }
            // A wholly clear area keeps its 0, and the division by sum[3] below never meets zero.
            if (sum[3] <= 0) continue;
            // Dividing by the summed alpha undoes the weighting, and 0.5 rounds to nearest. One
            // opaque red pixel and one clear pixel of equal cover give red 255, not 127, with
            // alpha 127.5 + 0.5 = 128.
            auto channel = [&](double v) {
                return uint32_t(std::clamp(v / sum[3] + 0.5, 0.0, 255.0));
            };
            uint32_t alpha = uint32_t(std::clamp(sum[3] / area * 255 + 0.5, 0.0, 255.0));
            out.argb[size_t(y) * size_t(size) + size_t(x)] =
                alpha << 24 | channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]);
        }
    return out;
}

bool WriteAll(const std::string& outDir, const std::string& name,
              const std::vector<Picture>& bySize) {
    for (size_t i = 0; i < bySize.size(); ++i) {
        std::string size = std::to_string(iconSizes[i]);
        std::filesystem::path dir = std::filesystem::path(outDir) / (size + "x" + size) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!WritePng((dir / (name + ".png")).string(), bySize[i])) return false;
    }
    return true;
}

bool FromIco(const std::string& file, const std::string& name, const std::string& outDir) {
    std::string bytes, error;
    if (!ReadAll(file, bytes)) return Fail("cannot read " + file);
    win::Icon icon;
    if (!win::ReadIco(bytes, icon, error)) return Fail(file + ": " + error);
    Picture p{icon.width, icon.height, {}};
    for (size_t i = 0; i < icon.pixels.size(); ++i)
        p.argb.push_back((icon.opaque[i] ? 0xFF000000u : 0u) | icon.pixels[i]);
    std::vector<Picture> out;
    for (int size : iconSizes)
        out.push_back(size % p.width == 0 ? Centred(p, size, size / p.width) : ByArea(p, size));
    return WriteAll(outDir, name, out);
}

// The sixteen colours as the game's graphics mode shows them.
std::vector<uint32_t> EgaColors() {
    // The palette is read between InitGraph and CloseGraph, while the mode is set. The result has
    // sixteen entries, enough for an index masked with & 15.
    pc::ResetMachine();
    graph::ResetGraph();
    graph::RegisterDriver(graph::Driver::EGA);
    graph::InitGraph(graph::Driver::EGA, 0, "");
    std::vector<uint32_t> colors;
    for (int16_t i = 0; i < 16; ++i) colors.push_back(graph::PaletteRGB(i));
    graph::CloseGraph();
    return colors;
}

// Reads image `wanted` of an .art source (see game/art/artc.cpp for the
// form); colour 0 is the clear ground. The picture is cut to what it covers.
bool ReadArtImage(const std::string& file, int wanted, Picture& out) {
    std::ifstream in(file);
    if (!in) return Fail("cannot read " + file);
    const std::vector<uint32_t> rgb = EgaColors();
    std::map<char, int> colors;
    std::vector<std::string> rows;
    bool inImage = false;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file, which would otherwise count as a
        // pixel of no colour.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested before anything else, so a pixel row cannot begin with '#'.
        if (!line.empty() && line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        // A blank line ends the wanted image but is skipped anywhere else.
        if (word.empty()) {
            if (inImage) break;
            continue;
        }
        if (word == "colour") {
            std::string c;
            int index = 0;
            words >> c >> index;
            // The mask keeps the index within the sixteen colours; a name longer than one
            // character is ignored.
            if (c.size() == 1) colors[c[0]] = index & 15;
        } else if (word == "image") {
            int n = 0;
            words >> n;
            // The next header also ends the wanted image. Reading stops there, so colour lines
            // further down have no effect on it.
            if (inImage) break;
            inImage = n == wanted;
        } else if (inImage) {
            rows.push_back(line);
        }
    }
    if (rows.empty()) return Fail(file + ": no image " + std::to_string(wanted));
    // The bounds start inside out so that the first coloured pixel sets all four. maxX still at -1
    // afterwards means there was none.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[size_t(y)].size()); ++x) {
            auto c = colors.find(rows[size_t(y)][size_t(x)]);
            if (c == colors.end())
                return Fail(file + ": a pixel of no colour in image " + std::to_string(wanted));
            // Clear pixels must be declared too, but they do not widen the box.
            if (c->second == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (maxX < 0) return Fail(file + ": image " + std::to_string(wanted) + " is empty");
    // Both bounds are inclusive: coloured columns 2 to 9 give a width of 8.
    out = Picture{maxX - minX + 1, maxY - minY + 1, {}};
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const std::string& row = rows[size_t(y)];
            // Rows may differ in length, and a short one reads as clear past its end. The lookup
            // adds no entry, since the loop above found every character in the map.
            int index = x < int(row.size()) ? colors[row[size_t(x)]] : 0;
            out.argb.push_back(index == 0 ? 0u : 0xFF000000u | rgb[size_t(index)]);
        }
    return true;
}

bool FromArt(const std::string& file, int image, const std::string& name,
             const std::string& outDir) {
    Picture p;
    if (!ReadArtImage(file, image, p)) return false;
    std::vector<Picture> out;
    for (int size : iconSizes) {
        int step = std::max(1, size / std::max(p.width, p.height));
        out.push_back(Centred(p, size, step));
    }
    return WriteAll(outDir, name, out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    size_t fixed = !a.empty() && a[0] == "ico" ? 4 : 5;
    if (a.size() > fixed) {
        iconSizes.clear();
        for (size_t i = fixed; i < a.size(); ++i) {
            int size = std::atoi(a[i].c_str());
            if (size < 1 || size > 1024) {
                std::fprintf(stderr, "make_icons: no size %s\n", a[i].c_str());
                return 2;
            }
            iconSizes.push_back(size);
        }
    }
    if (a.size() >= 4 && a[0] == "ico") return FromIco(a[1], a[2], a[3]) ? 0 : 1;
    if (a.size() >= 5 && a[0] == "art")
        return FromArt(a[1], std::atoi(a[2].c_str()), a[3], a[4]) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: make_icons ico FILE NAME OUTDIR [SIZE...]\n"
                 "       make_icons art FILE IMAGE NAME OUTDIR [SIZE...]\n");
    return 2;
}
