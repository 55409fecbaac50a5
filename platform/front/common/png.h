// PNG screen dumps: 8-bit RGB, compressed by libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace front {

// Writes width x height pixels of 0xRRGGBB, each scaled up by `zoom`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
              int zoom = 1);

// A picture read back from a PNG, as 0xRRGGBB row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

// Decodes any PNG of at most kMaxPicturePixels; false, with the reason in
// error, for anything else. For tests and tools that compare dumps by their
// pixels, whatever compression wrote them.
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;
bool DecodePng(const std::string& bytes, Picture& picture, std::string& error);
bool ReadPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace front
