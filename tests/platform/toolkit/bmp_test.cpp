/*
 * Feeds BMP bytes to the decoder and compares the pixels with values worked out here, apart from
 * the decoder. Good pictures are described as a Dib, turned into bytes by bmpfix and decoded with
 * decode_bmp, or with decode_dib when the file header is left out. Compressed ones come from Rle,
 * which writes the stream and paints the expected picture in the same step. Damaged ones start
 * from a small valid fixture that is changed before or after it is written, and must end in
 * EInvalidGraphic. The last test loads pictures into TBitmap objects and follows the total that
 * PictureCharge keeps for the whole process.
 */
#include "platform/toolkit/bmp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/errors.h"
#include "platform/toolkit/graphics.h"
#include "tests/platform/toolkit/bmp_fixture.h"

namespace {

using bmpfix::Dib;
using plat::Pixel;
using plat::rgb;

// A deterministic scramble, so every pixel of a fixture differs from its neighbours.
uint32_t noise(uint32_t seed) {
  // The xor-shift steps and the multiplication by an odd number can both be undone, so different
  // seeds give different 32-bit words. Callers that keep only some of the bits can still meet
  // equal values. Seed 0 stays 0.
  seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
  return seed * 2654435761u;
}

// A colour depends on its index alone, so repeated calls give the same table and a short palette
// is the beginning of a longer one. Rle relies on this when it builds its palette twice. The
// offset 77 keeps seed 0, and with it plain black, out of the first entry.
std::vector<Pixel> palette_of(int n) {
  std::vector<Pixel> p;
  for (int i = 0; i < n; ++i) p.push_back(noise(uint32_t(i) + 77) & 0xFFFFFF);
  return p;
}

// The colour a bit field stands for, by its exact proportion of full scale.
int scale(uint32_t word, uint32_t mask) {
  // A missing channel reads as 0; without this line the full scale below would be 0 and the
  // division would fail to give a number.
  if (!mask) return 0;
  // Counting bits gives the field's full scale only if the mask has no gaps. For word 0x8410 and
  // mask 0x07E0 the field is 32 of 63, and 32 * 255 / 63 = 129.5 rounds to 130. The shift is done
  // in 64 bits so that a mask of 32 bits would still fit.
  const double max = double((uint64_t(1) << std::popcount(mask)) - 1);
  return int(std::lround(double((word & mask) >> std::countr_zero(mask)) * 255.0 / max));
}

// Passes only for EInvalidGraphic with exactly this text. Another kind of exception is not caught
// here and fails the calling test.
void expect_invalid(const std::vector<uint8_t>& bytes, const std::string& what) {
  try {
    plat::decode_bmp(bytes);
    ADD_FAILURE() << what << ": decoded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap ist ungültig") << what;
  }
}

struct DepthCase {
  const char* name;
  unsigned bpp;
  uint32_t compression;
  std::vector<uint32_t> masks;  // also what the decoder should assume when empty
};

// Every depth, several odd widths, both row orders: each pixel as written.
TEST(DecodeBmp, EveryDepthGivesThePixelsWritten) {
  // The masks cover fields out of the usual order, fields of very unequal width (13, 2 and 1 bits)
  // and a channel with no bits at all, so a decoder that assumes 5 or 6 bits per colour fails.
  const std::vector<DepthCase> cases = {
      {"1 bpp", 1, 0, {}},
      {"4 bpp", 4, 0, {}},
      {"8 bpp", 8, 0, {}},
      {"16 bpp 555", 16, 0, {}},
      {"16 bpp 565", 16, 3, {0xF800, 0x07E0, 0x001F}},
      {"16 bpp 444 odd order", 16, 3, {0x000F, 0x0F00, 0x00F0}},
      {"16 bpp with a 13-bit field", 16, 3, {0xFFF8, 0x0006, 0x0001}},
      {"16 bpp without blue", 16, 3, {0xF800, 0x07E0, 0}},
      {"24 bpp", 24, 0, {}},
      {"32 bpp", 32, 0, {}},
      {"32 bpp 10-10-10", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}},
  };
  for (const DepthCase& c : cases) {
    // None of these widths fills its rows evenly at 24 bpp: widths 1, 2 and 3 take 3, 6 and 9
    // bytes and need 1, 2 and 3 bytes of padding.
    for (int width : {1, 2, 3, 5, 7, 13}) {
      for (bool top_down : {false, true}) {
        const int height = 3;
        std::vector<std::vector<uint32_t>> rows(height);
        std::vector<Pixel> want;
        const std::vector<Pixel> pal = c.bpp <= 8 ? palette_of(1 << c.bpp) : std::vector<Pixel>{};
        std::vector<uint32_t> masks = c.masks;
        // These defaults serve the expected colours only. The Dib below gets the case's own empty
        // list, so the file carries no masks and the decoder has to come to the same layout by
        // itself.
        if (masks.empty() && c.bpp == 16) masks = {0x7C00, 0x03E0, 0x001F};
        if (masks.empty() && c.bpp == 32) masks = {0xFF0000, 0x00FF00, 0x0000FF};
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            uint32_t v = noise(uint32_t(y * 1000 + x + int(c.bpp) * 7));
            // Keeps the value a valid palette index: at 4 bpp it ends up in 0 to 15.
            if (c.bpp <= 8) v %= (1u << c.bpp);
            if (c.bpp == 16) v &= 0xFFFF;
            if (c.bpp == 24) v &= 0xFFFFFF;
            rows[size_t(y)].push_back(v);
            if (c.bpp <= 8) {
              want.push_back(pal[v]);
            } else if (c.bpp == 24) {
              // The packed word is 0xRRGGBB, the same layout as a Pixel, so it needs no
              // conversion.
              want.push_back(v);
            } else {
              want.push_back(rgb(scale(v, masks[0]), scale(v, masks[1]), scale(v, masks[2])));
            }
          }
        }
        Dib d;
        d.width = width;
        // The sign of the height and the row order given to pack must agree, or the fixture would
        // describe an upside-down picture. The decoder reports the height without the sign and the
        // order in top_down.
        d.height = top_down ? -height : height;
        d.bpp = c.bpp;
        d.compression = c.compression;
        d.palette = pal;
        d.masks = c.masks;
        d.bits = bmpfix::pack(rows, c.bpp, top_down);
        const std::string what = std::string(c.name) + " width " + std::to_string(width) +
                                 (top_down ? " top-down" : " bottom-up");
        plat::DecodedBitmap got;
        ASSERT_NO_THROW(got = plat::decode_bmp(bmpfix::file(d))) << what;
        EXPECT_EQ(got.image.width, width) << what;
        EXPECT_EQ(got.image.height, height) << what;
        EXPECT_EQ(got.image.pixels, want) << what;
        EXPECT_EQ(got.bits_per_pixel, int(c.bpp)) << what;
        EXPECT_EQ(got.top_down, top_down) << what;
        EXPECT_EQ(got.palette, pal) << what;
      }
    }
  }
}

// The older and newer headers, and a DIB without its file header.
TEST(DecodeBmp, HeaderVariantsAndBareDib) {
  const std::vector<std::vector<uint32_t>> idx = {{0, 1, 2}, {3, 2, 1}};
  const std::vector<Pixel> pal = palette_of(256);
  const std::vector<Pixel> want_idx = {pal[0], pal[1], pal[2], pal[3], pal[2], pal[1]};

  // The 12-byte header stores 16-bit sizes and three-byte palette entries, and has no colour
  // count, so 8 bpp needs the full 256 entries.
  Dib core;
  core.header = 12, core.width = 3, core.height = 2, core.bpp = 8, core.palette = pal;
  core.bits = bmpfix::pack(idx, 8, false);
  EXPECT_EQ(plat::decode_bmp(bmpfix::file(core)).image.pixels, want_idx);
  EXPECT_EQ(plat::decode_dib(bmpfix::dib(core)).image.pixels, want_idx);

  // The last word, 0x8410, sits in the middle of each scale: 16 of 31, 32 of 63 and 16 of 31
  // become 132, 130 and 132.
  const std::vector<std::vector<uint32_t>> words = {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0, 0x8410}};
  std::vector<Pixel> want565;
  for (int y = 0; y < 2; ++y)
    for (uint32_t w : words[size_t(y)])
      want565.push_back(rgb(scale(w, 0xF800), scale(w, 0x07E0), scale(w, 0x001F)));
  // A bare DIB has no pixel offset, so decode_dib must work it out. With 40 bytes of header the
  // three masks follow and the pixels start at 52; with 108 or 124 the masks lie inside and the
  // pixels start right after the header.
  for (int header : {40, 108, 124}) {
    Dib v;
    v.header = header, v.width = 3, v.height = 2, v.bpp = 16, v.compression = 3;
    v.masks = {0xF800, 0x07E0, 0x001F};
    v.bits = bmpfix::pack(words, 16, false);
    EXPECT_EQ(plat::decode_bmp(bmpfix::file(v)).image.pixels, want565) << header;
    EXPECT_EQ(plat::decode_dib(bmpfix::dib(v)).image.pixels, want565) << header;
  }
}

// biClrUsed shortens the colour table; an index past it reads black.
TEST(DecodeBmp, ShortPaletteAndIndexPastIt) {
  Dib d;
  d.width = 4, d.height = 1, d.bpp = 4, d.clr_used = 3;
  d.palette = palette_of(3);
  // Index 9 is legal for 4 bits but lies beyond the three colours. Packed, the row is 0x20, 0x19
  // and two bytes of padding.
  d.bits = bmpfix::pack({{2, 0, 1, 9}}, 4, false);
  const plat::DecodedBitmap got = plat::decode_bmp(bmpfix::file(d));
  EXPECT_EQ(got.image.pixels, (std::vector<Pixel>{d.palette[2], d.palette[0], d.palette[1], 0}));
  EXPECT_EQ(got.palette.size(), 3u);
  // Here the pixels have to be found after three palette entries, at 40 + 3 * 4 = 52, not after
  // the sixteen that 4 bpp allows.
  EXPECT_EQ(plat::decode_dib(bmpfix::dib(d)).image.pixels, got.image.pixels);
}

// RLE streams are built from a list of steps that also paints the expected
// picture, so the fixture and its meaning cannot drift apart.
struct Rle {
  bool four;
  int width, height;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> grid;  // palette indices, top row first; unset = 0
  int x = 0, row = 0;          // row 0 is the bottom

  Rle(bool f, int w, int h) : four(f), width(w), height(h), grid(size_t(w * h), 0) {}
  void set(unsigned v) {  // bad fixtures step outside: paint only inside
    if (x < width && row < height) grid[size_t((height - 1 - row) * width + x)] = v;
    ++x;
  }
  // In RLE4 the two colours share a byte and take turns: run(3, 5, 6) writes 3, 0x56 and paints 5,
  // 6, 5. In RLE8 the second colour is ignored.
  Rle& run(unsigned n, unsigned a, unsigned b = 0) {  // b: RLE4's second colour
    bytes.push_back(uint8_t(n));
    bytes.push_back(uint8_t(four ? (a << 4 | b) : a));
    for (unsigned i = 0; i < n; ++i) set(four && (i & 1) ? b : a);
    return *this;
  }
  // Takes 3 to 255 values. After a zero byte the counts 0, 1 and 2 mean end of line, end of bitmap
  // and delta, so a shorter list would be read as one of those.
  Rle& absolute(const std::vector<unsigned>& v) {
    bytes.push_back(0);
    bytes.push_back(uint8_t(v.size()));
    size_t n = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      set(v[i]);
      if (!four) {
        bytes.push_back(uint8_t(v[i])), ++n;
      } else if (i % 2 == 0) {
        // An even position opens a new byte with its high half, and the next value fills the low
        // half. Five values thus take three bytes, the last one half used.
        bytes.push_back(uint8_t(v[i] << 4)), ++n;
      } else {
        bytes.back() |= uint8_t(v[i]);
      }
    }
    // The data of an absolute run must end on an even byte count. Only the data bytes are counted,
    // since the two bytes before them are even already.
    if (n % 2) bytes.push_back(0);
    return *this;
  }
  // The stream runs from the bottom up, so the next row is the one above in the picture.
  Rle& eol() { bytes.insert(bytes.end(), {0, 0}); x = 0, ++row; return *this; }
  // Moves right and up without painting. The cells passed over keep index 0 and are expected in
  // the colour of palette entry 0.
  Rle& delta(unsigned dx, unsigned dy) {
    bytes.insert(bytes.end(), {0, 2, uint8_t(dx), uint8_t(dy)});
    x += int(dx), row += int(dy);
    return *this;
  }
  Rle& eob() { bytes.insert(bytes.end(), {0, 1}); return *this; }
  // Neither paints nor moves the cursor, so afterwards the grid no longer tells what the stream
  // means. Used for streams that must be rejected.
  Rle& raw(std::vector<uint8_t> more) { bytes.insert(bytes.end(), more.begin(), more.end()); return *this; }

  Dib dib() const {
    Dib d;
    // Compression 1 is RLE8 and 2 is RLE4, each tied to its own bit count. The height stays
    // positive because RLE pictures are stored bottom-up.
    d.width = width, d.height = height, d.bpp = four ? 4 : 8, d.compression = four ? 2 : 1;
    d.palette = palette_of(four ? 16 : 256);
    d.bits = bytes;
    return d;
  }
  std::vector<Pixel> pixels() const {
    const std::vector<Pixel> pal = palette_of(four ? 16 : 256);
    std::vector<Pixel> out;
    for (uint32_t v : grid) out.push_back(pal[v]);
    return out;
  }
};

TEST(DecodeBmp, RleWithEveryEscape) {
  for (bool four : {false, true}) {
    Rle r(four, 7, 5);
    r.run(2, 1, 4).absolute({2, 3, 4}).eol();          // odd absolute run: padded
    // From the start of row 1 the delta leads to column 1 of row 2. Row 1 is skipped whole, and 1
    // + 2 + 4 fills row 2 up to its seventh column.
    r.delta(1, 1).run(2, 5, 6).absolute({7, 8, 9, 10}).eol();
    r.absolute({11, 12, 13, 14, 15}).run(2, 3).eol();  // row filled exactly
    r.delta(6, 0).run(1, 2).eob();                     // rest of the bitmap skipped
    const plat::DecodedBitmap got = plat::decode_bmp(bmpfix::file(r.dib()));
    EXPECT_EQ(got.image.pixels, r.pixels()) << (four ? "RLE4" : "RLE8");
    EXPECT_EQ(got.bits_per_pixel, four ? 4 : 8);
  }
}

TEST(DecodeBmp, RleWithoutEndMarkerAfterTheLastRowIsWhole) {
  Rle r(false, 3, 2);
  // The second run fills the last row, 3 of 3, so nothing is left that an end marker could cut
  // short.
  r.run(3, 4).eol().run(3, 9);
  EXPECT_EQ(plat::decode_bmp(bmpfix::file(r.dib())).image.pixels, r.pixels());
}

TEST(DecodeBmp, Bmp24RoundTripAndLayout) {
  plat::Pixmap img(5, 3);
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = noise(uint32_t(i)) & 0xFFFFFF;
  const std::vector<uint8_t> f = plat::encode_bmp24(img);
  // Stored bottom-up, rows padded to 16 bytes: the first stored pixel is the bottom-left one.
  ASSERT_EQ(f.size(), 54u + 16u * 3u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[10], 54);
  const Pixel bottom_left = img.at(0, 2);
  // A pixel is stored as blue, green, red, so its three bytes are read back in reverse.
  EXPECT_EQ(rgb(f[56], f[55], f[54]), bottom_left);
  const plat::DecodedBitmap back = plat::decode_bmp(f);
  EXPECT_EQ(back.image.pixels, img.pixels);
  EXPECT_EQ(back.bits_per_pixel, 24);
}

// Every prefix of a valid file lacks pixel data or header: all are rejected.
TEST(DecodeBmp, EveryTruncationIsRejected) {
  Dib d;
  d.width = 4, d.height = 2, d.bpp = 24;  // 12 bytes per row: no padding to drop
  d.bits = bmpfix::pack({{1, 2, 3, 4}, {5, 6, 7, 8}}, 24, false);
  Dib p = d;
  p.bpp = 8, p.palette = palette_of(256);
  p.bits = bmpfix::pack({{1, 2, 3, 4}, {5, 6, 7, 8}}, 8, false);
  // The first fixture has its pixels right after the headers, while the second has a 1024-byte
  // palette between them, so the prefixes also end inside the colour table.
  for (const Dib& fixture : {d, p}) {
    const std::vector<uint8_t> whole = bmpfix::file(fixture);
    ASSERT_NO_THROW(plat::decode_bmp(whole));
    for (size_t n = 0; n < whole.size(); ++n)
      expect_invalid({whole.begin(), whole.begin() + long(n)}, "prefix " + std::to_string(n));
  }
}

// Holds a function instead of the bytes, so a fixture is built only when its turn comes in the
// loop.
struct BadCase {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
};

// Applies the change before the file is written, so the file size and pixel offset follow from the
// changed Dib. The pixel data stays as it was unless the change replaces it too.
std::vector<uint8_t> with(std::function<void(Dib&)> change) {
  Dib d;
  d.width = 3, d.height = 2, d.bpp = 8, d.palette = palette_of(256);
  // Each row is three pixels and one byte of padding. Cutting two bytes off the end therefore
  // removes the padding and one real pixel.
  d.bits = bmpfix::pack({{1, 2, 3}, {4, 5, 6}}, 8, false);
  change(d);
  return bmpfix::file(d);
}

// Overwrites bytes, low byte first, in the finished file, where no other field follows the change.
// Offset 14 is the info header's size field, right after the 14-byte file header.
std::vector<uint8_t> patched(size_t at, uint32_t value, int bytes = 4) {
  std::vector<uint8_t> f = with([](Dib&) {});
  for (int i = 0; i < bytes; ++i) f[at + size_t(i)] = uint8_t(value >> (8 * i));
  return f;
}

// The picture is 4 wide and 2 high, the measure for what counts as past the row or past the bitmap
// in the cases.
std::vector<uint8_t> rle(bool four, std::function<void(Rle&)> steps) {
  Rle r(four, 4, 2);
  steps(r);
  return bmpfix::file(r.dib());
}

// An RLE stream that only moves down to its last row, by deltas, and ends.
std::vector<uint8_t> down_to_last_row(int height) {
  std::vector<uint8_t> bits;
  // One delta moves at most 255 rows. For height 8192 there are 8191 rows to climb: 32 deltas of
  // 255 and one of 31, so 134 bytes in all with the end marker. Height 1 needs the marker alone.
  for (int left = height - 1; left > 0; left -= std::min(left, 255))
    bits.insert(bits.end(), {0, 2, 0, uint8_t(std::min(left, 255))});
  bits.insert(bits.end(), {0, 1});
  return bits;
}

TEST(DecodeBmp, BadInputsAreRejected) {
  // Broken RLE steps are mostly given as raw bytes: {5, 1} asks for five pixels in a row of four,
  // and {0, 2, 0, 3} climbs three rows in a picture of two.
  const std::vector<BadCase> cases = {
      {"empty", [] { return std::vector<uint8_t>{}; }},
      {"magic only", [] { return std::vector<uint8_t>{'B', 'M'}; }},
      {"wrong magic", [] { auto f = with([](Dib&) {}); f[1] = 'A'; return f; }},
      {"header size 0", [] { return patched(14, 0); }},
      {"header size 64", [] { return patched(14, 64); }},
      {"header size huge", [] { return patched(14, 0xFFFFFFF0u); }},
      {"width 0", [] { return with([](Dib& d) { d.width = 0; }); }},
      {"width negative", [] { return with([](Dib& d) { d.width = -3; }); }},
      {"height 0", [] { return with([](Dib& d) { d.height = 0; }); }},
      {"height most negative", [] { return with([](Dib& d) { d.height = INT32_MIN; }); }},
      {"width too large", [] { return with([](Dib& d) { d.width = 8193; }); }},
      {"height too large", [] { return with([](Dib& d) { d.height = -8193; }); }},
      // Pixels the RLE stream skips need no data: only the cap stops these.
      {"area too large", [] { return with([](Dib& d) { d.width = 8193, d.height = 8193, d.compression = 1, d.bits = down_to_last_row(8193); }); }},
      {"RLE 16384 x 4096 in a few bytes", [] { return with([](Dib& d) { d.width = 16384, d.height = 4096, d.compression = 1, d.bits = down_to_last_row(4096); }); }},
      {"RLE 8192 x 8193", [] { return with([](Dib& d) { d.width = 8192, d.height = 8193, d.compression = 1, d.bits = down_to_last_row(8193); }); }},
      // A stream that ends before its last row claims more than it holds.
      {"RLE 8192 x 8192 in two bytes", [] { return with([](Dib& d) { d.width = 8192, d.height = 8192, d.compression = 1, d.bits = {0, 1}; }); }},
      {"RLE end of bitmap before the last row", [] { return rle(false, [](Rle& r) { r.run(4, 1).eob(); }); }},
      {"area overflowing 32 bits", [] { return with([](Dib& d) { d.width = 0x7FFFFFFF, d.height = 0x7FFFFFFF; }); }},
      {"planes 0", [] { return with([](Dib& d) { d.planes = 0; }); }},
      {"bit count 0", [] { return with([](Dib& d) { d.bpp = 0; }); }},
      {"bit count 2", [] { return with([](Dib& d) { d.bpp = 2; }); }},
      {"bit count 64", [] { return with([](Dib& d) { d.bpp = 64; }); }},
      {"core header 16 bpp", [] { return with([](Dib& d) { d.header = 12, d.bpp = 16, d.palette = {}; }); }},
      {"JPEG", [] { return with([](Dib& d) { d.compression = 4; }); }},
      {"PNG", [] { return with([](Dib& d) { d.compression = 5; }); }},
      {"unknown compression", [] { return with([](Dib& d) { d.compression = 0xFFFFFFFF; }); }},
      {"RLE8 at 4 bpp", [] { return with([](Dib& d) { d.compression = 1, d.bpp = 4; }); }},
      {"RLE4 at 8 bpp", [] { return with([](Dib& d) { d.compression = 2; }); }},
      {"RLE top-down", [] { return with([](Dib& d) { d.compression = 1, d.height = -2, d.bits = {0, 1}; }); }},
      {"bit fields at 24 bpp", [] { return with([](Dib& d) { d.bpp = 24, d.compression = 3, d.masks = {0xFF0000, 0xFF00, 0xFF}, d.palette = {}; }); }},
      {"bit fields cut off", [] { auto f = with([](Dib& d) { d.bpp = 16, d.compression = 3, d.palette = {}, d.bits = {}; }); return f; }},
      {"mask with a gap", [] { return with([](Dib& d) { d.bpp = 16, d.compression = 3, d.masks = {0xF00F, 0x0F00, 0x00F0}, d.palette = {}, d.bits = std::vector<uint8_t>(16); }); }},
      {"mask wider than 16 bits", [] { return with([](Dib& d) { d.bpp = 16, d.compression = 3, d.masks = {0x1F0000, 0x7E0, 0x1F}, d.palette = {}, d.bits = std::vector<uint8_t>(16); }); }},
      {"palette overflow", [] { return with([](Dib& d) { d.bpp = 4, d.clr_used = 17, d.palette = palette_of(17); }); }},
      {"palette count huge", [] { return with([](Dib& d) { d.clr_used = 0xFFFFFFFF; }); }},
      {"palette past the end", [] { return with([](Dib& d) { d.palette.resize(100), d.bits = {}; }); }},
      {"pixel offset past the end", [] { auto f = with([](Dib&) {}); f[10] = 0xFF, f[11] = 0xFF; return f; }},
      {"pixel offset into the header", [] { auto f = with([](Dib&) {}); f[10] = 20, f[11] = 0, f[12] = 0, f[13] = 0; return f; }},
      {"pixel offset into the palette", [] { auto f = with([](Dib&) {}); f[10] = 60, f[11] = 0, f[12] = 0, f[13] = 0; return f; }},
      {"pixel data one byte short", [] { auto f = with([](Dib&) {}); f.resize(f.size() - 2); return f; }},
      {"RLE8 run past the row", [] { return rle(false, [](Rle& r) { r.raw({5, 1}).eol().eob(); }); }},
      {"RLE4 run past the row", [] { return rle(true, [](Rle& r) { r.raw({5, 0x11}).eol().eob(); }); }},
      {"RLE8 absolute past the row", [] { return rle(false, [](Rle& r) { r.run(2, 1).raw({0, 3, 1, 2, 3, 0}).eol().eob(); }); }},
      {"RLE4 absolute past the row", [] { return rle(true, [](Rle& r) { r.raw({0, 5, 0x12, 0x34, 0x50, 0}).eol().eob(); }); }},
      {"RLE absolute data cut", [] { return rle(false, [](Rle& r) { r.raw({0, 4, 1, 2}); }); }},
      {"RLE delta past the row", [] { return rle(false, [](Rle& r) { r.run(1, 1).raw({0, 2, 4, 0}).eol().eob(); }); }},
      {"RLE delta past the bitmap", [] { return rle(false, [](Rle& r) { r.raw({0, 2, 0, 3}).eol().eob(); }); }},
      {"RLE run after the last row", [] { return rle(false, [](Rle& r) { r.eol().eol().run(1, 1).eob(); }); }},
      {"RLE end of line after the last row", [] { return rle(false, [](Rle& r) { r.eol().eol().eol().eob(); }); }},
      {"RLE stream ends inside the picture", [] { return rle(false, [](Rle& r) { r.run(4, 1).eol().run(2, 1); }); }},
      {"RLE stream ends inside an escape", [] { return rle(false, [](Rle& r) { r.raw({0, 2, 1}); }); }},
  };
  // The unbroken fixtures the cases start from decode.
  ASSERT_NO_THROW(plat::decode_bmp(with([](Dib&) {})));
  // The end of line is what makes this stream valid: it reaches the last row, which may stay
  // unpainted. The same run followed directly by the end marker is among the cases above.
  ASSERT_NO_THROW(plat::decode_bmp(rle(false, [](Rle& r) { r.run(4, 1).eol().eob(); })));
  // The largest picture the game shows still decodes.
  const auto widest = with([](Dib& d) { d.width = 8192, d.height = 1, d.compression = 1, d.bits = {0, 1}; });
  EXPECT_EQ(plat::decode_bmp(widest).image.width, 8192);
  // The sides are limited, not just the area: 16384 x 4096 has as many pixels as this picture and
  // is still refused, as is one row more, 8192 x 8193.
  const auto largest = with([](Dib& d) { d.width = 8192, d.height = 8192, d.compression = 1, d.bits = down_to_last_row(8192); });
  EXPECT_EQ(plat::decode_bmp(largest).image.height, 8192);
  // Runs after the checks above, so a rejection here is not the fault of a fixture that could not
  // be decoded to begin with.
  for (const BadCase& c : cases) expect_invalid(c.make(), c.name);
}

// Pictures loaded from files share one budget: one past it is refused
// before it is decoded, its bitmap left as it was; a picture replacing its
// own bitmap's, or one freed, makes room.
TEST(PictureBudget, FilePicturesShareOneBudget) {
  const std::vector<uint8_t> file = plat::encode_bmp24(plat::Pixmap(2048, 2048, rgb(10, 20, 30)));
  // The budget counts decoded pixels, not the bytes of the file, which stores three per pixel.
  const size_t each = size_t(2048) * 2048 * sizeof(Pixel);
  // The total is shared by the process and need not start at 0, so the later checks are made
  // relative to this value.
  const size_t before = PictureCharge::Total();
  std::vector<std::unique_ptr<TBitmap>> held;
  // Stops when one more picture of this size would go over the budget, which is the state the
  // following steps depend on.
  while (PictureCharge::Total() + each <= kPictureBudget) {
    held.push_back(std::make_unique<TBitmap>());
    ASSERT_NO_THROW(held.back()->LoadFromBytes(file.data(), file.size()));
  }
  // Entries 0 and 1 are both used below.
  ASSERT_GE(held.size(), 2u);
  TBitmap one_more;
  EXPECT_THROW(one_more.LoadFromBytes(file.data(), file.size()), EInvalidGraphic);
  EXPECT_TRUE(one_more.Empty());
  EXPECT_NO_THROW(held[0]->LoadFromBytes(file.data(), file.size())) << "its own pixels make way";
  // Copying is not refused: the budget was already too full for another picture, and the copy is
  // charged on top of it.
  TBitmap copy(*held[1]);  // a copy holds pixels of its own
  EXPECT_EQ(PictureCharge::Total(), before + (held.size() + 1) * each);
  // This only takes back what the copy added, so the budget is as full as after the loop and the
  // load fails again.
  held.pop_back();
  EXPECT_THROW(one_more.LoadFromBytes(file.data(), file.size()), EInvalidGraphic);
  // Now one picture fewer is held than after the loop, which is just enough room for the next
  // load.
  copy.Clear();
  EXPECT_NO_THROW(one_more.LoadFromBytes(file.data(), file.size()));
  EXPECT_EQ(one_more.Image().at(5, 5), rgb(10, 20, 30));
  held.clear();
  one_more.Clear();
  // The cleared copy is still alive here, so an emptied bitmap must carry no charge.
  EXPECT_EQ(PictureCharge::Total(), before);
}

}  // namespace
