/*
 * Writes 0xRRGGBB pixels as PNG files and turns PNG data back into such pixels. Both directions go
 * through one table of libpng functions that Png() fills on first use; if that load fails, later
 * calls fail too, without a new attempt. Reading has two layers: ReadPng fetches the file under a
 * size limit and puts the path before any decoding message, while DecodePng works on bytes already
 * in memory.
 */
#include "platform/front/common/png.h"

#include <png.h>

#include <cstdio>

#include "platform/pc/host_file.h"
#include "platform/pc/host_library.h"
#include "platform/pc/program_name.h"

namespace front {

namespace {
// Far more than the largest picture DecodePng takes, compressed or not.
constexpr size_t kMaxPngBytes = size_t(1) << 28;

// The PNG library is loaded the first time a picture is written or read: a
// run that never dumps a screen never maps it, nor the compression library
// it brings along.
struct PngLibrary {
    bool tried = false;
    decltype(&png_image_begin_read_from_memory) beginRead = nullptr;
    decltype(&png_image_finish_read) finishRead = nullptr;
    decltype(&png_image_free) free = nullptr;
    decltype(&png_image_write_to_memory) writeToMemory = nullptr;
};

// The library, or nullptr (said once on standard error) when it cannot be
// loaded.
const PngLibrary* Png() {
    static PngLibrary png;
    if (!png.tried) {
        // Set before the load is attempted, so a failure is neither retried nor reported again.
        png.tried = true;
        void* h = pc::hostlib::Open("libpng16.so.16");
        if (!h || !pc::hostlib::Find(h, png.beginRead, "png_image_begin_read_from_memory") ||
            !pc::hostlib::Find(h, png.finishRead, "png_image_finish_read") ||
            !pc::hostlib::Find(h, png.free, "png_image_free") ||
            !pc::hostlib::Find(h, png.writeToMemory, "png_image_write_to_memory")) {
            pc::Complain(std::string("cannot load libpng16.so.16: ") + dlerror());
            // This pointer is looked up last, so non-null stands for the whole table; clearing it
            // marks a failure at any step.
            png.writeToMemory = nullptr;
        }
    }
    return png.writeToMemory ? &png : nullptr;
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
              int zoom) {
    if (width <= 0 || height <= 0 || zoom < 1 || rgb.size() < size_t(width) * size_t(height))
        return false;
    const size_t w = size_t(width) * size_t(zoom), h = size_t(height) * size_t(zoom);
    std::vector<uint8_t> raw;
    raw.reserve(w * h * 3);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            // Dividing by the zoom maps an output pixel back to its source: with width 320 and
            // zoom 2, x = 5, y = 3 reads index 1 * 320 + 2 = 322.
            uint32_t c = rgb[y / size_t(zoom) * size_t(width) + x / size_t(zoom)];
            raw.push_back(uint8_t(c >> 16));
            raw.push_back(uint8_t(c >> 8));
            raw.push_back(uint8_t(c));
        }

    const PngLibrary* png = Png();
    if (!png) return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    // The whole file in memory first (its size asked with no buffer), then
    // one write.
    png_alloc_size_t size = 0;
    if (!png->writeToMemory(&image, nullptr, &size, 0, raw.data(), 0, nullptr)) return false;
    std::vector<uint8_t> out(size);
    if (!png->writeToMemory(&image, out.data(), &size, 0, raw.data(), 0, nullptr)) return false;

    return pc::hostfile::ReplaceFile(path, std::string(out.begin(), out.begin() + long(size))) == 0;
}

bool DecodePng(const std::string& bytes, Picture& picture, std::string& error) {
    const PngLibrary* png = Png();
    if (!png) {
        error = "no PNG library (libpng16.so.16)";
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png->beginRead(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    // Checked before the pixel buffer is allocated, and in 64 bits: 65536 x 65536 would wrap to 0
    // in 32. Leaving between beginRead and finishRead means the image must be freed here.
    if (uint64_t(image.width) * image.height > kMaxPicturePixels) {
        png->free(&image);
        error = "picture too large";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE depends on the format, which is therefore set first. finishRead gets no
    // background colour, so transparent pixels blend onto this zero-filled buffer, that is, onto
    // black.
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
    if (!png->finishRead(&image, nullptr, raw.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    // Reached only after a full decode, so a failed call leaves the caller's picture as it was.
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.clear();
    picture.rgb.reserve(raw.size() / 3);
    for (size_t i = 0; i + 2 < raw.size(); i += 3)
        picture.rgb.push_back(uint32_t(raw[i]) << 16 | uint32_t(raw[i + 1]) << 8 | raw[i + 2]);
    return true;
}

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
    std::string bytes;
    pc::hostfile::ReadResult r = pc::hostfile::ReadFile(path, bytes, {kMaxPngBytes});
    if (r.error) {
        error = "cannot read " + path + ": " + pc::hostfile::ErrorText(r.error);
        return false;
    }
    if (!DecodePng(bytes, picture, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace front
