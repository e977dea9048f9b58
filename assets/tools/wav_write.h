/*
 * Builds the whole file in memory in one pass: the sizes follow from the sample count, so the
 * 44-byte header goes first and needs no patching afterwards.
 */
#pragma once
// 16-bit PCM WAV files from float samples in [-1, 1] (clamped), for the asset
// generators.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/tools/bmp_write.h"

namespace assets {

// samples are interleaved when channels == 2.
inline Bytes wav_16(const std::vector<float>& samples, int channels, int rate) {
  if (channels < 1 || channels > 2 || samples.size() % size_t(channels) != 0)
    throw std::invalid_argument("wav: bad channel layout");
  const uint32_t data = uint32_t(samples.size() * 2);
  Bytes b;
  b.reserve(44 + data);
  for (char c : {'R', 'I', 'F', 'F'}) b.push_back(uint8_t(c));
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  put_u32(b, 36 + data);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) b.push_back(uint8_t(c));
  put_u32(b, 16);
  put_u16(b, 1);
  put_u16(b, uint16_t(channels));
  put_u32(b, uint32_t(rate));
  put_u32(b, uint32_t(rate * channels * 2));
  put_u16(b, uint16_t(channels * 2));
  put_u16(b, 16);
  for (char c : {'d', 'a', 't', 'a'}) b.push_back(uint8_t(c));
  put_u32(b, data);
  for (float s : samples) {
    // Clamping comes before scaling, as a louder sample would not fit 16 bits. Full scale is
    // symmetric: -1 gives -32767.
    const float c = std::clamp(s, -1.0f, 1.0f);
    put_u16(b, uint16_t(int16_t(std::lrint(c * 32767.0f))));
  }
  return b;
}

}  // namespace assets
