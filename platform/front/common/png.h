// A small PNG writer for screen dumps (8-bit RGB, uncompressed deflate).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace front {

// Writes width x height pixels of 0xRRGGBB, each scaled up by `zoom`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
              int zoom = 1);

}  // namespace front
