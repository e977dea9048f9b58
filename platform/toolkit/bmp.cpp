#include "platform/toolkit/bmp.h"

#include <array>
#include <bit>
#include <vector>

#include "platform/core/errors.h"
#include "platform/toolkit/dib.h"

namespace plat {
namespace dib {

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Accepts a mask only if its set bits are adjacent. Shifted down to bit 0, such a run plus one
// shares no bit with itself: 0x7C00 becomes 0x1F, and 0x1F & 0x20 is 0, while 5 & 6 is 4 and
// fails. Zero returns early because shifting by its 32 trailing zeros would be undefined.
bool valid_mask(uint32_t m) {
  if (m == 0) return true;
  const uint32_t run = m >> std::countr_zero(m);
  return (run & (run + 1)) == 0;
}

// A bit field of any width scaled to 0..255, rounded to the nearest step.
// Fields of up to 12 bits (every 16-bit format) go through a table: three
// divisions a pixel made a third of a 16-bit picture's first paint.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;
  std::vector<uint8_t> table;  // empty only for fields wider than 12 bits
  explicit Field(uint32_t m) : mask(m) {
    if (!m) {
      table.assign(1, 0);
      return;
    }
    shift = std::countr_zero(m);
    max = (uint64_t(1) << std::popcount(m)) - 1;
    if (max < 4096) {
      table.resize(size_t(max) + 1);
      for (uint64_t v = 0; v <= max; ++v) table[size_t(v)] = uint8_t(scale(v));
    }
  }
  int scale(uint64_t v) const { return int((v * 255 + max / 2) / max); }
  int operator()(uint32_t value) const {
    const uint32_t v = (value & mask) >> shift;
    return table.empty() ? scale(v) : table[v];
  }
};

struct Lut {
  std::array<Pixel, 256> colour{};  // short tables read as black past their end
  explicit Lut(const std::vector<Pixel>& palette) {
    // With 256 entries whatever the palette's length, an index of up to 8 bits needs no check in
    // the pixel loops.
    for (size_t i = 0; i < palette.size() && i < colour.size(); ++i) colour[i] = palette[i];
  }
};

// One loop for each depth: a switch for every pixel cost as much as the
// conversion itself, on every picture's first paint.
template <class PixelAt>
void decode_rows(const Header& h, std::span<const uint8_t> bits, size_t row, Pixmap& img, PixelAt pixel_at) {
  for (int n = 0; n < h.height; ++n) {
    const uint8_t* p = bits.data() + row * size_t(n);
    const int y = h.top_down ? n : h.height - 1 - n;
    Pixel* out = &img.pixels[size_t(y) * size_t(h.width)];
    for (int x = 0; x < h.width; ++x) out[x] = pixel_at(p, x);
  }
}

Pixmap decode_rgb(const Header& h, std::span<const uint8_t> bits) {
  const size_t row = stride(h.width, h.bpp);
  const size_t used = (size_t(h.width) * size_t(h.bpp) + 7) / 8;
  if (bits.size() < row * size_t(h.height - 1) + used) invalid();
  Pixmap img(h.width, h.height);
  const Lut lut(h.palette);
  const Field r(h.masks[0]), g(h.masks[1]), b(h.masks[2]);
  switch (h.bpp) {
    case 1:
      decode_rows(h, bits, row, img, [&](const uint8_t* p, int x) { return lut.colour[(p[x >> 3] >> (7 - (x & 7))) & 1]; });
      break;
    case 4:
      decode_rows(h, bits, row, img, [&](const uint8_t* p, int x) { return lut.colour[(p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; });
      break;
    case 8: decode_rows(h, bits, row, img, [&](const uint8_t* p, int x) { return lut.colour[p[x]]; }); break;
    case 16: {
      // Fields of up to 12 bits, every usual layout, are looked up straight in their tables.
      if (r.table.empty() || g.table.empty() || b.table.empty()) {
        decode_rows(h, bits, row, img, [&](const uint8_t* p, int x) {
          const uint32_t v = uint32_t(p[2 * x]) | uint32_t(p[2 * x + 1]) << 8;
          return rgb(r(v), g(v), b(v));
        });
        break;
      }
      const uint8_t *rt = r.table.data(), *gt = g.table.data(), *bt = b.table.data();
      const uint32_t rm = r.mask, gm = g.mask, bm = b.mask;
      const int rs = r.shift, gs = g.shift, bs = b.shift;
      decode_rows(h, bits, row, img, [=](const uint8_t* p, int x) {
        const uint32_t v = uint32_t(p[2 * x]) | uint32_t(p[2 * x + 1]) << 8;
        return Pixel(rt[(v & rm) >> rs]) << 16 | Pixel(gt[(v & gm) >> gs]) << 8 | Pixel(bt[(v & bm) >> bs]);
      });
      break;
    }
    case 24:
      decode_rows(h, bits, row, img, [](const uint8_t* p, int x) { return rgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]); });
      break;
    default:
      decode_rows(h, bits, row, img, [&](const uint8_t* p, int x) {
        const uint8_t* q = p + 4 * size_t(x);
        const uint32_t v = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
        return rgb(r(v), g(v), b(v));
      });
      break;
  }
  return img;
}

// RLE8/RLE4, bottom-up only. Every step is checked against the row and the
// bitmap, so a hostile stream can neither write nor read out of bounds.
// `put(x, row, index)` gets each pixel the stream sets.
template <class Put>
void walk_rle(const Header& h, std::span<const uint8_t> bits, Put&& put) {
  const bool four = h.compression == kRle4;
  size_t at = 0;
  int x = 0, row = 0;  // row counts from the bottom
  auto next = [&]() -> unsigned {
    if (at >= bits.size()) invalid();
    return bits[at++];
  };
  auto room = [&](unsigned count) {
    if (row >= h.height || unsigned(h.width - x) < count) invalid();
  };
  for (;;) {
    if (at >= bits.size()) {
      // Every row written but the end marker missing: the picture is whole.
      if (row >= h.height || (row == h.height - 1 && x == h.width)) break;
      invalid();
    }
    const unsigned count = next();
    const unsigned value = next();
    if (count > 0) {
      room(count);
      for (unsigned i = 0; i < count; ++i) put(x++, row, four ? ((i & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {  // end of line
      if (row >= h.height) invalid();
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      // Short of the last row, the stream claims a picture it does not
      // hold: a few bytes could otherwise claim 8192 x 8192 pixels.
      if (row < h.height - 1) invalid();
      break;
    } else if (value == 2) {  // delta
      const unsigned dx = next(), dy = next();
      if (unsigned(h.width - x) < dx || unsigned(h.height - row) < dy) invalid();
      x += int(dx);
      row += int(dy);
    } else {  // absolute run, padded to a 16-bit boundary
      room(value);
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (bits.size() - at < bytes) invalid();
      for (unsigned i = 0; i < value; ++i) {
        const uint8_t b = bits[at + (four ? i / 2 : i)];
        put(x++, row, four ? ((i & 1) ? b & 15 : b >> 4) : b);
      }
      at += bytes + (bytes & 1);
      if (at > bits.size()) at = bits.size();
    }
  }
}

// The stream is walked once to check it before the pixels are allocated.
Pixmap decode_rle(const Header& h, std::span<const uint8_t> bits) {
  walk_rle(h, bits, [](int, int, unsigned) {});
  const Lut lut(h.palette);
  Pixmap img(h.width, h.height, lut.colour[0]);
  walk_rle(h, bits, [&](int x, int row, unsigned index) { img.at(x, h.height - 1 - row) = lut.colour[index]; });
  return img;
}

}  // namespace

void invalid() { throw EInvalidGraphic("Bitmap ist ungültig"); }

uint16_t u16(std::span<const uint8_t> s, size_t at) {
  // The position is compared first so that the subtraction cannot wrap around.
  if (at > s.size() || s.size() - at < 2) invalid();
  return uint16_t(s[at] | s[at + 1] << 8);
}

uint32_t u32(std::span<const uint8_t> s, size_t at) {
  if (at > s.size() || s.size() - at < 4) invalid();
  return uint32_t(s[at]) | uint32_t(s[at + 1]) << 8 | uint32_t(s[at + 2]) << 16 |
         uint32_t(s[at + 3]) << 24;
}

// Rows are padded to 4 bytes: 3 pixels at 24 bpp are 72 bits, giving 12 bytes.
size_t stride(int width, int bpp) { return (size_t(width) * size_t(bpp) + 31) / 32 * 4; }

// Reads the header, masks and palette but not the pixels; where those start is only reported, for
// the caller to check.
Header parse(std::span<const uint8_t> dib, bool icon) {
  Header h;
  const uint32_t size = u32(dib, 0);
  if (dib.size() < size) invalid();
  int64_t width = 0, height = 0;
  unsigned planes = 0;
  uint32_t used = 0;
  if (size == 12) {
    h.core = true;
    width = u16(dib, 4);
    height = u16(dib, 6);
    planes = u16(dib, 8);
    h.bpp = u16(dib, 10);
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 24) invalid();
  } else if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) {
    width = int32_t(u32(dib, 4));
    height = int32_t(u32(dib, 8));
    planes = u16(dib, 12);
    h.bpp = u16(dib, 14);
    h.compression = u32(dib, 16);
    used = u32(dib, 32);
  } else {
    invalid();
  }
  if (planes != 1) invalid();
  if (height < 0) {
    if (icon) invalid();
    h.top_down = true;
    // Height is held in 64 bits, so even the lowest 32-bit value can be negated.
    height = -height;
  }
  // An icon's height counts its colour picture and its mask together. A height of 1 becomes 0 and
  // is refused below.
  if (icon) height /= 2;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) invalid();
  h.width = int(width);
  h.height = int(height);

  size_t after = size;
  switch (h.compression) {
    case kRgb:
      if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
        invalid();
      break;
    case kRle8:
    case kRle4:
      if (h.bpp != (h.compression == kRle8 ? 8 : 4) || h.top_down || icon) invalid();
      break;
    case kBitfields:
    case kAlphaBitfields:
      if (h.bpp != 16 && h.bpp != 32) invalid();
      for (int i = 0; i < 3; ++i) h.masks[i] = u32(dib, 40 + 4 * size_t(i));
      // Only the 40-byte header has its masks behind it, three or four of them; the longer headers
      // contain them at the same offset.
      if (size == 40) after += h.compression == kBitfields ? 12 : 16;
      if (dib.size() < after) invalid();
      for (uint32_t m : h.masks) {
        if (!valid_mask(m) || (h.bpp == 16 && m > 0xFFFF)) invalid();
      }
      break;
    default:
      invalid();  // JPEG, PNG, CMYK and anything unknown
  }
  if (h.compression == kRgb && h.bpp == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (h.compression == kRgb && h.bpp == 32) {
    h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
  }

  h.colour_table_at = after;
  const size_t entry = h.core ? 3 : 4;
  uint64_t entries = used;
  if (h.bpp <= 8) {
    const uint32_t full = uint32_t(1) << h.bpp;
    if (used > full) invalid();
    if (h.core || used == 0) entries = full;
    // Dividing the bytes left, rather than multiplying the count, keeps the comparison free of
    // overflow.
    if ((dib.size() - after) / entry < entries) invalid();
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = dib.data() + after + i * entry;
      h.palette.push_back(rgb(e[2], e[1], e[0]));
    }
  }
  // Above 8 bpp a colour table is only a display hint, but the pixels follow it.
  const uint64_t pixels_at = after + entries * entry;
  // One past the size marks pixels that would start beyond the data. It is no error here because
  // decode_bmp goes by the file's own offset; decode_dib refuses it.
  h.pixels_at = pixels_at > dib.size() ? dib.size() + 1 : size_t(pixels_at);
  return h;
}

Pixmap decode_pixels(const Header& h, std::span<const uint8_t> bits) {
  if (h.compression == kRle8 || h.compression == kRle4) return decode_rle(h, bits);
  return decode_rgb(h, bits);
}

}  // namespace dib

namespace {

DecodedBitmap finish(const dib::Header& h, Pixmap image) {
  DecodedBitmap out;
  out.image = std::move(image);
  out.bits_per_pixel = h.bpp;
  out.palette = h.palette;
  out.top_down = h.top_down;
  return out;
}

}  // namespace

DecodedBitmap decode_dib(std::span<const uint8_t> dib) {
  const dib::Header h = dib::parse(dib, false);
  if (h.pixels_at > dib.size()) dib::invalid();
  return finish(h, dib::decode_pixels(h, dib.subspan(h.pixels_at)));
}

DecodedBitmap decode_bmp(std::span<const uint8_t> file) {
  constexpr size_t kFileHeader = 14;
  if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') dib::invalid();
  const uint32_t offset = dib::u32(file, 10);
  const dib::Header h = dib::parse(file.subspan(kFileHeader), false);
  // The pixels may not overlap the header, the masks or the colour table.
  const size_t table_end =
      h.colour_table_at + h.palette.size() * (h.core ? 3 : 4) + kFileHeader;
  // A gap before the pixels is allowed. With a 40-byte header and 256 colours the lowest offset is
  // 40 + 1024 + 14 = 1078.
  if (offset < table_end || offset > file.size()) dib::invalid();
  return finish(h, dib::decode_pixels(h, file.subspan(offset)));
}

std::vector<uint8_t> encode_bmp24(const Pixmap& image) {
  const size_t row = dib::stride(image.width, 24);
  const size_t data = row * size_t(image.height);
  const size_t total = 54 + data;
  // The zero fill also supplies the row padding and the header fields not set below, among them
  // compression 0, which means uncompressed.
  std::vector<uint8_t> out(total, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, uint32_t(total));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(image.width));
  put32(22, uint32_t(image.height));
  put16(26, 1);
  put16(28, 24);
  put32(34, uint32_t(data));
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (int y = 0; y < image.height; ++y) {
    // The height is written as positive, so rows go bottom first: y = 0 lands in the last row of
    // the file.
    uint8_t* p = &out[54 + row * size_t(image.height - 1 - y)];
    for (int x = 0; x < image.width; ++x) {
      const Pixel c = image.at(x, y);
      p[3 * x] = uint8_t(blue(c)), p[3 * x + 1] = uint8_t(green(c)), p[3 * x + 2] = uint8_t(red(c));
    }
  }
  return out;
}

}  // namespace plat
