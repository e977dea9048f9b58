#pragma once
// A tiny BMP writer for the decoder tests, written from the file format alone
// (nothing shared with the decoder), byte by byte.
#include <cstdint>
#include <vector>

#include "platform/core/pixmap.h"

namespace bmpfix {

struct Bytes {
  std::vector<uint8_t> b;
  void u8(unsigned v) { b.push_back(uint8_t(v)); }
  void u16(unsigned v) { u8(v & 255), u8(v >> 8); }
  void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void append(const std::vector<uint8_t>& more) { b.insert(b.end(), more.begin(), more.end()); }
};

struct Dib {
  int header = 40;  // 12, 40, 108 or 124
  int32_t width = 1;
  int32_t height = 1;  // negative: top-down
  unsigned planes = 1;
  unsigned bpp = 24;
  uint32_t compression = 0;
  uint32_t clr_used = 0;
  std::vector<plat::Pixel> palette;
  std::vector<uint32_t> masks;  // written after a 40-byte header, inside V4/V5
  std::vector<uint8_t> bits;
};

// Header, masks and colour table; the pixels follow.
inline std::vector<uint8_t> info(const Dib& d) {
  Bytes o;
  o.u32(uint32_t(d.header));
  if (d.header == 12) {
    o.u16(unsigned(d.width)), o.u16(unsigned(d.height)), o.u16(d.planes), o.u16(d.bpp);
  } else {
    o.u32(uint32_t(d.width)), o.u32(uint32_t(d.height)), o.u16(d.planes), o.u16(d.bpp);
    o.u32(d.compression), o.u32(uint32_t(d.bits.size())), o.u32(2835), o.u32(2835);
    o.u32(d.clr_used), o.u32(0);
    if (d.header > 40) {
      for (size_t i = 0; i < 4; ++i) o.u32(i < d.masks.size() ? d.masks[i] : 0);
      while (o.b.size() < size_t(d.header)) o.u8(0);
    } else {
      for (uint32_t m : d.masks) o.u32(m);
    }
  }
  for (plat::Pixel p : d.palette) {
    o.u8(plat::blue(p)), o.u8(plat::green(p)), o.u8(plat::red(p));
    if (d.header != 12) o.u8(0);
  }
  return o.b;
}

inline std::vector<uint8_t> dib(const Dib& d) {
  Bytes o;
  o.append(info(d));
  o.append(d.bits);
  return o.b;
}

inline std::vector<uint8_t> file(const Dib& d) {
  const std::vector<uint8_t> head = info(d);
  Bytes o;
  o.u8('B'), o.u8('M');
  o.u32(uint32_t(14 + head.size() + d.bits.size()));
  o.u32(0);
  o.u32(uint32_t(14 + head.size()));
  o.append(head);
  o.append(d.bits);
  return o.b;
}

// Packs one value per pixel (index, 16-bit or 32-bit word, or 0xRRGGBB for
// 24 bpp) into padded rows, rows[0] being the picture's top row.
inline std::vector<uint8_t> pack(const std::vector<std::vector<uint32_t>>& rows, unsigned bpp,
                                 bool top_down) {
  Bytes o;
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& row = rows[top_down ? n : rows.size() - 1 - n];
    const size_t start = o.b.size();
    if (bpp < 8) {
      unsigned acc = 0, used = 0;
      for (uint32_t v : row) {
        acc = (acc << bpp) | v;
        used += bpp;
        if (used == 8) o.u8(acc), acc = 0, used = 0;
      }
      if (used) o.u8(acc << (8 - used));
    } else {
      for (uint32_t v : row) {
        if (bpp == 8) o.u8(v);
        if (bpp == 16) o.u16(v);
        if (bpp == 24) o.u8(v & 255), o.u8((v >> 8) & 255), o.u8(v >> 16);
        if (bpp == 32) o.u32(v);
      }
    }
    while ((o.b.size() - start) % 4) o.u8(0);
  }
  return o.b;
}

}  // namespace bmpfix
