#pragma once
// The DIB reader shared by bitmaps, cursors and icons; internal to graphics/.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/pixmap.h"

namespace plat::dib {

// The largest picture the game can show; a file may not make us allocate more.
constexpr int kMaxSide = 8192;

struct Header {
  int width = 0;
  int height = 0;  // rows of the picture (for icons without the AND mask)
  int bpp = 0;
  uint32_t compression = 0;
  bool top_down = false;
  bool core = false;               // BITMAPCOREHEADER: RGB triples
  uint32_t masks[3] = {0, 0, 0};   // red, green, blue for 16 and 32 bpp
  std::vector<Pixel> palette;      // as stored
  size_t colour_table_at = 0;      // offset of the colour table in the DIB
  size_t pixels_at = 0;            // offset of the pixels when they follow the table
};

[[noreturn]] void invalid();

uint16_t u16(std::span<const uint8_t> s, size_t at);
uint32_t u32(std::span<const uint8_t> s, size_t at);

// Reads the header, masks and colour table at the start of `dib`. With
// `icon`, the height holds image and AND mask and is halved.
Header parse(std::span<const uint8_t> dib, bool icon);

// Bytes per stored row, padded to 4; fits in size_t for any valid header.
size_t stride(int width, int bpp);

// Decodes the pixels that start at `bits` (which may run on past them).
Pixmap decode_pixels(const Header& h, std::span<const uint8_t> bits);

}  // namespace plat::dib
