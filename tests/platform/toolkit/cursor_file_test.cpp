/*
 * Checks decode_cursor and decode_icon on icon and cursor files built in memory. A Grid of colour
 * values and a Grid of mask bits are packed by image into one DIB, file_of serialises the images,
 * and container puts the directory in front. The same grids then give the expected result, so no
 * picture is stored here. Rejected inputs come from changing an Image before it is written or from
 * patching directory bytes afterwards.
 */
#include "platform/toolkit/cursor_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"
#include "tests/platform/toolkit/bmp_fixture.h"

namespace {

using bmpfix::Dib;
using plat::Pixel;

using Grid = std::vector<std::vector<uint32_t>>;  // top row first

// Repeatable values below modulo. With modulo 2 this is the checkerboard (x + y + salt) % 2, so an
// odd and an even salt give complementary grids.
Grid pattern(int w, int h, uint32_t modulo, uint32_t salt) {
  Grid g(size_t(h), std::vector<uint32_t>(size_t(w), 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g[size_t(y)][size_t(x)] = (uint32_t(x * 7 + y * 13) * 2654435761u + salt) % modulo;
  return g;
}

// One byte per pixel from the top row down, the form in which the decoded masks are compared.
std::vector<uint8_t> flat(const Grid& g) {
  std::vector<uint8_t> out;
  for (const auto& row : g)
    for (uint32_t v : row) out.push_back(uint8_t(v));
  return out;
}

// An icon or cursor image: the colour part, then the AND mask, height doubled.
struct Image {
  Dib dib;
  // Not part of the DIB: container writes the hot spot into the directory entry, and only for
  // cursors.
  uint16_t hot_x = 0, hot_y = 0;
};

// Both grids must have the same size and at least one row, which is not checked.
Image image(const Grid& colour, const Grid& mask, unsigned bpp, std::vector<Pixel> palette) {
  Image im;
  im.dib.width = int32_t(colour[0].size());
  // The stored height counts the colour rows and the mask rows together: a 32 x 32 image says 64.
  im.dib.height = int32_t(colour.size() * 2);
  im.dib.bpp = bpp;
  im.dib.palette = std::move(palette);
  im.dib.bits = bmpfix::pack(colour, bpp, false);
  // The mask is 1 bpp whatever the colour depth, and its rows are padded on their own: 13 pixels
  // take 2 bytes plus 2 of padding.
  const std::vector<uint8_t> and_bits = bmpfix::pack(mask, 1, false);
  im.dib.bits.insert(im.dib.bits.end(), and_bits.begin(), and_bits.end());
  return im;
}

// blobs and images run in parallel. A blob without an Image, such as a PNG, gets an entry with
// width and height 0.
std::vector<uint8_t> container(unsigned type, const std::vector<std::vector<uint8_t>>& blobs,
                               const std::vector<Image>& images) {
  bmpfix::Bytes o;
  o.u16(0), o.u16(type), o.u16(unsigned(blobs.size()));
  // The data starts after the 6-byte header and 16 bytes per entry, at 22 for one image. The
  // offsets hold only if the blobs are appended in the same order without gaps.
  size_t offset = 6 + 16 * blobs.size();
  for (size_t i = 0; i < blobs.size(); ++i) {
    const Image* im = i < images.size() ? &images[i] : nullptr;
    o.u8(im ? unsigned(im->dib.width) : 0), o.u8(im ? unsigned(im->dib.height / 2) : 0);
    o.u8(0), o.u8(0);
    // The same two fields hold the hot spot in a cursor and the planes and bit count in an icon.
    o.u16(type == 2 && im ? im->hot_x : 1), o.u16(type == 2 && im ? im->hot_y : im ? im->dib.bpp : 32);
    o.u32(uint32_t(blobs[i].size())), o.u32(uint32_t(offset));
    offset += blobs[i].size();
  }
  for (const auto& b : blobs) o.append(b);
  return o.b;
}

std::vector<uint8_t> file_of(unsigned type, const std::vector<Image>& images) {
  std::vector<std::vector<uint8_t>> blobs;
  for (const Image& im : images) blobs.push_back(bmpfix::dib(im.dib));
  return container(type, blobs, images);
}

// With this order a palette index equals its XOR bit.
const std::vector<Pixel> kBlackWhite = {0x000000, 0xFFFFFF};

// The decoder is a parameter so that cursors and icons share the check.
template <typename F>
void expect_invalid(F decode, const std::vector<uint8_t>& bytes, const std::string& what) {
  try {
    decode(bytes);
    ADD_FAILURE() << what << ": decoded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap ist ungültig") << what;
  }
}

TEST(DecodeCursor, MasksAndHotSpotAsWritten) {
  // inverted marks a table with white first, where index 0 means XOR bit 1. The decoder has to
  // look at the colours, not just copy the indices. The AND mask has no palette and stays as it
  // is.
  struct Case { int w, h; uint16_t hx, hy; std::vector<Pixel> palette; bool inverted; };
  const std::vector<Case> cases = {
      {32, 32, 0, 0, kBlackWhite, false},
      {32, 32, 31, 31, kBlackWhite, false},
      {13, 7, 6, 2, kBlackWhite, false},                   // rows padded to 4 bytes
      {32, 32, 9, 4, {0xFFFFFF, 0x000000}, true},           // table upside down
  };
  for (const Case& c : cases) {
    const Grid xr = pattern(c.w, c.h, 2, 1), an = pattern(c.w, c.h, 2, 4);
    Image im = image(xr, an, 1, c.palette);
    im.hot_x = c.hx, im.hot_y = c.hy;
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    const plat::MonoCursor cur = plat::decode_cursor(file_of(2, {im}));
    EXPECT_EQ(cur.width, c.w) << what;
    EXPECT_EQ(cur.height, c.h) << what;
    EXPECT_EQ(cur.hot_x, c.hx) << what;
    EXPECT_EQ(cur.hot_y, c.hy) << what;
    EXPECT_EQ(cur.and_mask, flat(an)) << what;
    std::vector<uint8_t> want_xor = flat(xr);
    if (c.inverted)
      for (uint8_t& v : want_xor) v ^= 1;
    EXPECT_EQ(cur.xor_mask, want_xor) << what;
  }
}

TEST(DecodeCursor, TakesTheMonochromeImage) {
  const Grid xr = pattern(32, 32, 2, 3), an = pattern(32, 32, 2, 5);
  // The colour image comes first, so a decoder that simply took the first entry would fail. Its
  // hot spot is 0, 0, which also shows whose entry was used.
  Image colour = image(pattern(32, 32, 256, 0), an, 8, std::vector<Pixel>(256, 0x123456));
  Image mono = image(xr, an, 1, kBlackWhite);
  mono.hot_x = 3, mono.hot_y = 30;
  const plat::MonoCursor cur = plat::decode_cursor(file_of(2, {colour, mono}));
  EXPECT_EQ(cur.xor_mask, flat(xr));
  EXPECT_EQ(cur.hot_y, 30);
}

TEST(DecodeCursor, BadFilesAreRejected) {
  const Grid xr = pattern(32, 32, 2, 1), an = pattern(32, 32, 2, 2);
  const Image good = image(xr, an, 1, kBlackWhite);
  ASSERT_NO_THROW(plat::decode_cursor(file_of(2, {good})));
  // Edits a copy, so good stays intact for the next case.
  auto changed = [&](auto change) {
    Image im = good;
    change(im);
    return file_of(2, {im});
  };
  // In a 32-pixel image the last legal hot spot is 31, accepted in the test above, so 32 is the
  // first one outside.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"an icon", file_of(1, {good})},
      {"no images", container(2, {}, {})},
      {"hot spot right of the image", changed([](Image& im) { im.hot_x = 32; })},
      {"hot spot below the image", changed([](Image& im) { im.hot_y = 40; })},
      {"colour only", changed([](Image& im) { im = image(pattern(32, 32, 16, 0), pattern(32, 32, 2, 2), 4, std::vector<Pixel>(16)); })},
      {"AND mask cut", changed([](Image& im) { im.dib.bits.resize(im.dib.bits.size() - 1); })},
      {"height 0", changed([](Image& im) { im.dib.height = 0; })},
      {"height upside down", changed([](Image& im) { im.dib.height = -64; })},
  };
  std::vector<uint8_t> past = file_of(2, {good});
  // The first entry starts at byte 6; its size field is at 6 + 8 = 14 and its offset field at 6 +
  // 12 = 18.
  past[18] = 0xFF, past[19] = 0xFF;  // image offset
  cases.emplace_back("offset past the end", past);
  std::vector<uint8_t> longer = file_of(2, {good});
  longer[14] = 0xFF, longer[15] = 0xFF;  // image size
  cases.emplace_back("size past the end", longer);
  std::vector<uint8_t> many = file_of(2, {good});
  // Low byte of the image count. 200 entries would need 3206 bytes, and the file has 326.
  many[4] = 200;  // more entries than the directory holds
  cases.emplace_back("directory cut", many);
  for (const auto& [name, bytes] : cases) expect_invalid(plat::decode_cursor, bytes, name);
  const std::vector<uint8_t> whole = file_of(2, {good});
  // A 32-pixel mask row is exactly 4 bytes, so even the longest prefix has lost mask bits.
  for (size_t n = 0; n < whole.size(); ++n)
    expect_invalid(plat::decode_cursor, {whole.begin(), whole.begin() + long(n)}, "prefix");
}

// The top byte stays clear so that the tests can add the alpha themselves.
std::vector<Pixel> palette16() {
  std::vector<Pixel> p;
  for (uint32_t i = 0; i < 16; ++i) p.push_back((i * 0x0F1E2D) & 0xFFFFFF);
  return p;
}

TEST(DecodeIcon, LargestImageWithItsMask) {
  const Grid colour = pattern(32, 32, 16, 9), mask = pattern(32, 32, 2, 7);
  // Smaller but deeper than the other image, so the test shows that size counts before colour
  // depth.
  const Image small = image(pattern(16, 16, 256, 1), pattern(16, 16, 2, 1), 8, std::vector<Pixel>(256, 0xABCDEF));
  const Image big = image(colour, mask, 4, palette16());
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  // The PNG has no Image, so its entry gives 0 x 0, which in this format stands for 256. The
  // decoder must still pass it over for the 32 x 32 bitmap.
  const std::vector<uint8_t> file =
      container(1, {bmpfix::dib(small.dib), bmpfix::dib(big.dib), png}, {small, big});
  const plat::Pixmap img = plat::decode_icon(file);
  ASSERT_EQ(img.width, 32);
  ASSERT_EQ(img.height, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // A set mask bit clears the whole pixel, colour included; the others become fully opaque.
      const Pixel want = mask[size_t(y)][size_t(x)] ? 0 : 0xFF000000u | palette16()[colour[size_t(y)][size_t(x)]];
      ASSERT_EQ(img.at(x, y), want) << x << "," << y;
    }
  }
}

TEST(DecodeIcon, AlphaOfThirtyTwoBitImagesIsKept) {
  Grid argb = pattern(24, 24, 0xFFFFFFFFu, 3);
  const Grid mask = pattern(24, 24, 2, 0);
  const Image deep = image(argb, mask, 32, {});
  // Same size as deep and listed first, so only the greater depth can decide the choice.
  const Image shallow = image(pattern(24, 24, 16, 2), mask, 4, palette16());
  const plat::Pixmap img = plat::decode_icon(file_of(1, {shallow, deep}));
  ASSERT_EQ(img.width, 24);
  // Half of the mask bits are set, yet every pixel is expected unchanged: once alpha is present
  // the AND mask has no effect.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(img.at(x, y), argb[size_t(y)][size_t(x)]);

  // No alpha at all: an old icon whose transparency lies in the AND mask.
  for (auto& row : argb)
    for (uint32_t& v : row) v &= 0xFFFFFF;
  const plat::Pixmap masked = plat::decode_icon(file_of(1, {image(argb, mask, 32, {})}));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(masked.at(x, y), mask[size_t(y)][size_t(x)] ? 0 : 0xFF000000u | argb[size_t(y)][size_t(x)]);
}

TEST(DecodeIcon, BadFilesAreRejected) {
  const Image good = image(pattern(16, 16, 16, 1), pattern(16, 16, 2, 1), 4, palette16());
  ASSERT_NO_THROW(plat::decode_icon(file_of(1, {good})));
  Image cut = good;
  // 16 mask pixels fill 2 of the 4 bytes in a row, so the byte removed is only padding. The file
  // must be rejected even so.
  cut.dib.bits.resize(cut.dib.bits.size() - 1);
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"a cursor", file_of(2, {good})},
      {"only PNG", container(1, {png}, {})},
      {"AND mask cut", file_of(1, {cut})},
      {"no images", container(1, {}, {})},
  };
  // The good file decoded above, so the type, the cut or the lack of a usable image is what gets
  // these refused.
  for (const auto& [name, bytes] : cases) expect_invalid(plat::decode_icon, bytes, name);
}

}  // namespace
