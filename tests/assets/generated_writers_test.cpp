// The BMP and WAV writers every asset generator uses, read back by the
// game's own decoder.
#include <gtest/gtest.h>

#include "assets/tools/bmp_write.h"
#include "assets/tools/wav_write.h"
#include "platform/toolkit/bmp.h"

namespace {

using assets::Rgb;

// A picture whose every pixel differs from its neighbours, so a row or
// column out of place shows.
std::vector<Rgb> pattern(int w, int h) {
  std::vector<Rgb> px;
  // Pixels go in row by row, so the tests find (x, y) at y * w + x. With w = 3, the pixel (1, 1)
  // sits at index 4 and is {38, 53, 18}.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(Rgb{uint8_t(x * 37 + y), uint8_t(y * 53), uint8_t(x * 11 + y * 7)});
  return px;
}

plat::Pixel pixel(const Rgb& c) { return plat::rgb(c.r, c.g, c.b); }

// Rows are padded to a multiple of four bytes. Widths 1 to 5 take 3, 6, 9, 12 and 15 bytes, so
// they need 1, 2, 3, 0 and 1 bytes of padding.
TEST(BmpWriter, TwentyFourBitsRoundTripAtEveryRowPadding) {
  for (int w : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(w);
    const std::vector<Rgb> px = pattern(w, 3);
    const assets::Bytes file = assets::bmp_24(w, 3, px);
    const plat::DecodedBitmap bmp = plat::decode_bmp(file);
    EXPECT_EQ(bmp.bits_per_pixel, 24);
    // The pixel loop reads up to w - 1, so a wrong width has to stop the test here.
    ASSERT_EQ(bmp.image.width, w);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(bmp.image.at(x, y), pixel(px[size_t(y * w + x)]));
    // 54 is the 14-byte file header plus the 40-byte info header. At width 5 each row takes 16
    // bytes, so the file has 54 + 48 = 102.
    EXPECT_EQ(file.size(), 54u + 3u * ((size_t(w) * 3 + 3) / 4 * 4));
  }
}

// The odd widths leave the last byte of a 4-bpp row half used.
TEST(BmpWriter, IndexedPicturesKeepIndicesAndPalette) {
  std::vector<Rgb> palette;
  for (int i = 0; i < 16; ++i) palette.push_back(Rgb{uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 5)});
  for (int bpp : {4, 8}) {
    for (int w : {1, 3, 7}) {
      SCOPED_TRACE(testing::Message() << bpp << " bpp, width " << w);
      std::vector<uint8_t> idx;
      // 7 and 16 share no factor, so the indices run 0, 7, 14, 5 and so on, with no repeat within
      // the 14 pixels of the widest picture.
      for (int i = 0; i < w * 2; ++i) idx.push_back(uint8_t((i * 7) % 16));
      const assets::Bytes file =
          bpp == 4 ? assets::bmp_4(w, 2, idx, palette) : assets::bmp_8(w, 2, idx, palette);
      const plat::DecodedBitmap bmp = plat::decode_bmp(file);
      EXPECT_EQ(bmp.bits_per_pixel, bpp);
      ASSERT_EQ(bmp.image.width, w);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(bmp.image.at(x, y), pixel(palette[idx[size_t(y * w + x)]]));
    }
  }
}

TEST(BmpWriter, SixteenBitBitfieldsKeepTheTopBitsOfEachChannel) {
  const std::vector<Rgb> px = pattern(3, 2);
  const plat::DecodedBitmap bmp = plat::decode_bmp(assets::bmp_16_bitfields(3, 2, px));
  EXPECT_EQ(bmp.bits_per_pixel, 16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const Rgb& c = px[size_t(y * 3 + x)];
      const plat::Pixel got = bmp.image.at(x, y);
      // Red and blue keep five bits and green six. The shifts drop the low bits, which the format
      // cannot hold: a red of 37 is compared as 4.
      EXPECT_EQ(plat::red(got) >> 3, c.r >> 3);
      EXPECT_EQ(plat::green(got) >> 2, c.g >> 2);
      EXPECT_EQ(plat::blue(got) >> 3, c.b >> 3);
    }
}

TEST(BmpWriter, RefusesInputThatDoesNotFit) {
  // Four pixels are needed and two are given.
  EXPECT_THROW(assets::bmp_24(2, 2, pattern(2, 1)), std::invalid_argument);
  EXPECT_THROW(assets::bmp_24(0, 1, {}), std::invalid_argument);
  // Sixteen colours end at index 15, so 16 is one past the palette.
  EXPECT_THROW(assets::bmp_4(1, 1, {16}, std::vector<Rgb>(16)), std::invalid_argument);
  EXPECT_THROW(assets::bmp_8(1, 1, {3}, std::vector<Rgb>(3)), std::invalid_argument);
  // Four bits can address only 16 colours, so a 17th is refused even though index 0 is valid.
  EXPECT_THROW(assets::bmp_4(1, 1, {0}, std::vector<Rgb>(17)), std::invalid_argument);
}

TEST(WavWriter, WritesClampedSixteenBitPcmInItsLayout) {
  const assets::Bytes b = assets::wav_16({0.0f, 0.5f, -2.0f, 2.0f}, 2, 22050);
  ASSERT_EQ(b.size(), 44u + 8u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  auto s16 = [&](size_t at) { return int16_t(b[at] | b[at + 1] << 8); };
  EXPECT_EQ(s16(22), 2);       // channels
  EXPECT_EQ(s16(32), 4);       // block align
  EXPECT_EQ(s16(34), 16);      // bits
  EXPECT_EQ(s16(44), 0);
  // Full scale is 32767, so 0.5 gives 16383.5, which must round up and not be cut to 16383.
  EXPECT_EQ(s16(46), 16384);
  EXPECT_EQ(s16(48), -32767);  // clamped, never wrapped round
  EXPECT_EQ(s16(50), 32767);
  // Three samples do not fill whole stereo frames.
  EXPECT_THROW(assets::wav_16({0.0f, 0.0f, 0.0f}, 2, 22050), std::invalid_argument);
}

}  // namespace
