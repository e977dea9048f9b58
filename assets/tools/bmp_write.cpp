/*
 * Builds complete BMP files in memory by appending bytes in file order, and writes byte buffers to
 * disk. Each picture builder checks the pixel count, has header write the fixed 54 bytes, appends
 * its palette or masks, then adds the rows from the bottom up. The header works out the file size
 * and pixel offset beforehand, so a builder must append exactly the `extra` bytes it announced
 * before the first row, and pad each row to the stride.
 */
#include "assets/tools/bmp_write.h"

#include <cstdio>
#include <stdexcept>

namespace assets {

void put_u16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// Shifting puts the low byte first on any host: 2835 (0x0B13) becomes 13 0B 00 00.
void put_u32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

namespace {

// Bytes per row, rounded up to a multiple of four: 5 pixels at 24 bits are 120 bits, giving 16
// bytes, one of them padding.
int stride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

void check_size(int w, int h, size_t n) {
  // The signs are tested first, because a negative size would turn into a huge size_t in the
  // product.
  if (w <= 0 || h <= 0 || n != size_t(w) * size_t(h))
    throw std::invalid_argument("bmp: pixel count does not match the size");
}

// Header for a picture whose colour table (or masks) is `extra` bytes long.
Bytes header(int w, int h, int bpp, uint32_t compression, uint32_t extra, uint32_t colours) {
  const uint32_t image = uint32_t(stride(w, bpp)) * uint32_t(h);
  const uint32_t offset = 14 + 40 + extra;
  Bytes b;
  b.reserve(offset + image);
  b.push_back('B');
  b.push_back('M');
  put_u32(b, offset + image);
  put_u32(b, 0);
  put_u32(b, offset);
  put_u32(b, 40);
  put_u32(b, uint32_t(w));
  put_u32(b, uint32_t(h));  // positive: bottom-up
  put_u16(b, 1);
  put_u16(b, uint16_t(bpp));
  put_u32(b, compression);
  put_u32(b, image);
  put_u32(b, 2835);  // 72 dpi
  put_u32(b, 2835);
  put_u32(b, colours);
  put_u32(b, 0);
  return b;
}

// Entries are stored blue first with a zero fourth byte. A short palette is filled up with black,
// since the header announces all n colours.
void put_palette(Bytes& b, const std::vector<Rgb>& pal, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    Rgb c = i < pal.size() ? pal[i] : Rgb{0, 0, 0};
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
}

// Padding is counted from the row's start, not the file's: the pixels begin at an offset such as
// 54, which is no multiple of four.
void pad_row(Bytes& b, size_t row_start, int s) {
  while (b.size() - row_start < size_t(s)) b.push_back(0);
}

Bytes indexed(int w, int h, const std::vector<uint8_t>& idx, const std::vector<Rgb>& pal,
              int bpp) {
  check_size(w, h, idx.size());
  const size_t n = size_t(1) << bpp;
  if (pal.empty() || pal.size() > n) throw std::invalid_argument("bmp: bad palette size");
  // Indices are held to the given palette, not to n, so none can point at the black filler. At 4
  // bits this also means the masks below lose nothing.
  for (uint8_t i : idx)
    if (i >= pal.size()) throw std::invalid_argument("bmp: index outside the palette");
  Bytes b = header(w, h, bpp, 0, uint32_t(n * 4), uint32_t(n));
  put_palette(b, pal, n);
  const int s = stride(w, bpp);
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = b.size();
    const uint8_t* row = &idx[size_t(y) * size_t(w)];
    if (bpp == 8) {
      b.insert(b.end(), row, row + w);
    } else {
      // Two pixels share a byte, the left one in the high half. An odd width leaves the last low
      // half zero: 1, 2, 3 becomes 0x12 0x30.
      for (int x = 0; x < w; x += 2) {
        uint8_t hi = row[x] & 0x0F;
        uint8_t lo = x + 1 < w ? (row[x + 1] & 0x0F) : 0;
        b.push_back(uint8_t(hi << 4 | lo));
      }
    }
    pad_row(b, start, s);
  }
  return b;
}

}  // namespace

Bytes bmp_24(int w, int h, const std::vector<Rgb>& px) {
  check_size(w, h, px.size());
  Bytes b = header(w, h, 24, 0, 0, 0);
  const int s = stride(w, 24);
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const Rgb& c = px[size_t(y) * size_t(w) + size_t(x)];
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    pad_row(b, start, s);
  }
  return b;
}

Bytes bmp_8(int w, int h, const std::vector<uint8_t>& idx, const std::vector<Rgb>& palette) {
  return indexed(w, h, idx, palette, 8);
}

Bytes bmp_4(int w, int h, const std::vector<uint8_t>& idx, const std::vector<Rgb>& palette) {
  return indexed(w, h, idx, palette, 4);
}

Bytes bmp_16_bitfields(int w, int h, const std::vector<Rgb>& px) {
  check_size(w, h, px.size());
  Bytes b = header(w, h, 16, 3, 12, 0);
  // Red, green and blue masks, the 12 extra bytes announced to header along with compression 3.
  put_u32(b, 0xF800);
  put_u32(b, 0x07E0);
  put_u32(b, 0x001F);
  const int s = stride(w, 16);
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const Rgb& c = px[size_t(y) * size_t(w) + size_t(x)];
      // Low bits are cut off, not rounded: (255, 128, 0) gives 0xF800 | 0x0400 = 0xFC00.
      put_u16(b, uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
    }
    pad_row(b, start, s);
  }
  return b;
}

void write_file(const std::string& path, const Bytes& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const size_t n = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), f);
  // fclose flushes what is still buffered, so a full disk may show only in its result.
  const bool ok = n == data.size() && std::fclose(f) == 0;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
