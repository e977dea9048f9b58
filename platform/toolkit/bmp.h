#pragma once
// Windows bitmaps: files ("BM" header) and bare DIBs as resources carry them.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/pixmap.h"

namespace plat {

struct DecodedBitmap {
  Pixmap image;                // always top-down 0x00RRGGBB, whatever the file's layout
  int bits_per_pixel = 0;      // as stored: 1, 4, 8, 16, 24 or 32
  std::vector<Pixel> palette;  // the colour table as stored (empty above 8 bpp)
  bool top_down = false;       // the file stored its rows from the top
};

// Headers: core (12 bytes), info (40), V2/V3 (52, 56), V4 (108), V5 (124).
// Depths 1, 4, 8, 16 and 32 (also with bit fields), 24; RLE8 and RLE4.
// Throws EInvalidGraphic("Bitmap ist ungültig") for anything that is not a
// valid Windows BMP. Never reads outside `file`. Rules for damaged files:
//  - pixel data must be present in full (a truncated file is rejected, not
//    half drawn); the padding of the last row may be missing;
//  - a palette index past a short colour table reads as black, as if the
//    table were padded with black to its full 2^bpp entries;
//  - RLE pixels the stream skips (delta, early end of line) take palette
//    entry 0; a run or delta past the row or the bitmap is rejected, and so
//    is an end of bitmap before the last row (the stream would claim more
//    picture than it holds);
//  - sizes up to 8192 per side.
DecodedBitmap decode_bmp(std::span<const uint8_t> file);

// The same for a DIB without file header: BITMAPINFOHEADER (or core/V4/V5)
// first, then bit masks, colour table and pixels back to back.
DecodedBitmap decode_dib(std::span<const uint8_t> dib);

// A bottom-up 24-bit BI_RGB file.
std::vector<uint8_t> encode_bmp24(const Pixmap& image);

}  // namespace plat
