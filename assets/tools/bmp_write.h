#pragma once
// Complete Windows BMP files (file header + info header, bottom-up rows) from
// top-down pixels, for the asset generators.
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

using Bytes = std::vector<uint8_t>;

Bytes bmp_24(int w, int h, const std::vector<Rgb>& px);
// idx holds one palette index per pixel; the palette is written as given.
Bytes bmp_8(int w, int h, const std::vector<uint8_t>& idx, const std::vector<Rgb>& palette);
Bytes bmp_4(int w, int h, const std::vector<uint8_t>& idx, const std::vector<Rgb>& palette);
// RGB565 with BI_BITFIELDS masks.
Bytes bmp_16_bitfields(int w, int h, const std::vector<Rgb>& px);

// Little-endian helpers shared by the other file writers.
void put_u16(Bytes& b, uint16_t v);
void put_u32(Bytes& b, uint32_t v);

// Writes bytes to a file; throws std::runtime_error on failure.
void write_file(const std::string& path, const Bytes& data);

}  // namespace assets
