/*
 * Decodes Windows cursor and icon files into pixels. Both entry points have the directory checked
 * and cut into one byte range per image, skip PNG entries and hand the others to the shared DIB
 * reader. The cursor path stops at the first uncompressed 1 bpp image and yields two separate
 * masks; the icon path compares headers first, decodes just the winner and puts the opacity into
 * the high byte. The mask lies directly behind the colour pixels, so both are found from the same
 * parsed header.
 */
#include "platform/toolkit/cursor_file.h"

#include <algorithm>

#include "platform/toolkit/dib.h"

namespace plat {
namespace {

constexpr uint16_t kIcon = 1, kCursor = 2;

struct Entry {
  uint16_t hot_x = 0, hot_y = 0;  // cursors only
  // Points into the caller's file bytes, so an entry is valid only as long as that buffer.
  std::span<const uint8_t> image;
};

std::vector<Entry> directory(std::span<const uint8_t> file, uint16_t type) {
  if (dib::u16(file, 0) != 0 || dib::u16(file, 2) != type) dib::invalid();
  const uint16_t count = dib::u16(file, 4);
  if (count == 0) dib::invalid();
  std::vector<Entry> out;
  for (size_t i = 0; i < count; ++i) {
    // The file header takes 6 bytes and each entry 16, so entry 2 starts at 6 + 32 = 38.
    const size_t at = 6 + 16 * i;
    Entry e;
    e.hot_x = dib::u16(file, at + 4);
    e.hot_y = dib::u16(file, at + 6);
    const uint32_t size = dib::u32(file, at + 8);
    const uint32_t offset = dib::u32(file, at + 12);
    // Compares by subtraction because offset + size could wrap in 32 bits: 0xFFFFFFF0 + 0x20 gives
    // 0x10, which would look in range.
    if (offset > file.size() || file.size() - offset < size) dib::invalid();
    e.image = file.subspan(offset, size);
    out.push_back(e);
  }
  return out;
}

bool is_png(std::span<const uint8_t> image) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return image.size() >= 8 && std::equal(kSig, kSig + 8, image.begin());
}

// The AND mask behind the colour pixels: 1 bpp, unpadded rows of 4 bytes,
// bottom-up, one byte per pixel in the result.
std::vector<uint8_t> and_mask(const dib::Header& h, std::span<const uint8_t> image) {
  // A 32x32 image at 4 bpp has 16-byte rows, so its mask starts 512 bytes after pixels_at.
  const size_t at = h.pixels_at + dib::stride(h.width, h.bpp) * size_t(h.height);
  const size_t row = dib::stride(h.width, 1);
  if (at > image.size() || image.size() - at < row * size_t(h.height)) dib::invalid();
  std::vector<uint8_t> mask(size_t(h.width) * size_t(h.height));
  for (int r = 0; r < h.height; ++r) {
    const uint8_t* p = image.data() + at + row * size_t(r);
    const size_t y = size_t(h.height - 1 - r);
    // The highest bit is the leftmost pixel: x = 10 reads bit 5 of byte 1.
    for (int x = 0; x < h.width; ++x)
      mask[y * size_t(h.width) + size_t(x)] = (p[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return mask;
}

Pixmap colour_pixels(const dib::Header& h, std::span<const uint8_t> image) {
  if (h.pixels_at > image.size()) dib::invalid();
  return dib::decode_pixels(h, image.subspan(h.pixels_at));
}

}  // namespace

MonoCursor decode_cursor(std::span<const uint8_t> cur_file) {
  for (const Entry& e : directory(cur_file, kCursor)) {
    if (is_png(e.image)) continue;
    const dib::Header h = dib::parse(e.image, true);
    if (h.bpp != 1 || h.compression != 0) continue;
    MonoCursor c;
    c.width = h.width;
    c.height = h.height;
    c.hot_x = e.hot_x;
    c.hot_y = e.hot_y;
    if (c.hot_x >= c.width || c.hot_y >= c.height) dib::invalid();
    const Pixmap xor_image = colour_pixels(h, e.image);
    c.and_mask = and_mask(h, e.image);
    // The screen takes the colour table's nearer of black and white.
    c.xor_mask.resize(xor_image.pixels.size());
    for (size_t i = 0; i < xor_image.pixels.size(); ++i) {
      const Pixel p = xor_image.pixels[i];
      // Brightness in thousandths, from 0 to 255000, split at half: pure green gives 149685 and
      // becomes 1, pure red gives 76245 and becomes 0.
      c.xor_mask[i] = red(p) * 299 + green(p) * 587 + blue(p) * 114 >= 127500 ? 1 : 0;
    }
    return c;
  }
  dib::invalid();
}

Pixmap decode_icon(std::span<const uint8_t> ico_file) {
  const Entry* best = nullptr;
  dib::Header best_header;
  // Held in a variable because best points into it after the loop.
  const std::vector<Entry> entries = directory(ico_file, kIcon);
  for (const Entry& e : entries) {
    if (is_png(e.image)) continue;
    dib::Header h = dib::parse(e.image, true);
    const int64_t area = int64_t(h.width) * h.height;
    const int64_t best_area = int64_t(best_header.width) * best_header.height;
    if (!best || area > best_area || (area == best_area && h.bpp > best_header.bpp)) {
      best = &e;
      best_header = std::move(h);
    }
  }
  if (!best) dib::invalid();
  const dib::Header& h = best_header;
  Pixmap img = colour_pixels(h, best->image);

  bool alpha = false;
  if (h.bpp == 32 && h.compression == 0) {
    // The alpha byte the decoder drops; an all-zero alpha means "use the mask".
    const size_t row = dib::stride(h.width, 32);
    for (int r = 0; r < h.height; ++r) {
      const uint8_t* p = best->image.data() + h.pixels_at + row * size_t(r);
      const int y = h.height - 1 - r;
      for (int x = 0; x < h.width; ++x) {
        const uint8_t a = p[4 * x + 3];
        alpha = alpha || a != 0;
        img.at(x, y) |= Pixel(a) << 24;
      }
    }
  }
  // Image and mask are both top-down, so one index serves both. Images with real alpha never get
  // here, and their mask is not read.
  if (!alpha) {
    const std::vector<uint8_t> mask = and_mask(h, best->image);
    for (size_t i = 0; i < img.pixels.size(); ++i)
      img.pixels[i] = mask[i] ? 0 : (img.pixels[i] | 0xFF000000u);
  }
  return img;
}

}  // namespace plat
