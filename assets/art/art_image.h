#pragma once
// Pixels shared by the art tool's parts.
#include <string>
#include <vector>

#include "assets/tools/bmp_write.h"

namespace art {

struct Image {
  int w = 0, h = 0;
  std::vector<assets::Rgb> px;  // top-down
};

Image read_ppm(const std::string& path);
// Reads an uncompressed 8, 16 (5-6-5 bit fields) or 24 bpp BMP.
Image read_bmp(const std::string& path);
int review(int argc, char** argv);

}  // namespace art
