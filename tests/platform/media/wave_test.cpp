// WAVs are converted to the mixer's rate cleanly and start at once.
#include "platform/media/wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/media/simple_sound.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;

class WaveTest : public MediaTest {};

// Over one second of output, whole-hertz sines fall on exact bins, so any
// other component measured there is the converter's own doing.
TEST_F(WaveTest, ConvertedSinesShowNoImagesAboveMinus90dB) {
  struct Case {
    int rate;
    double freq;
  };
  const Case cases[] = {{22050, 1000}, {22050, 5000}, {22050, 9000}, {48000, 3000}, {48000, 9000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.freq << " Hz sine");
    const auto pcm = decode_wave(wav(tone(c.freq, 0.5, c.rate, 2000), 1, c.rate));
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->frames(), 2 * kRate);
    std::vector<float> x(kRate);
    for (size_t i = 0; i < x.size(); ++i) x[i] = pcm->samples[(size_t(kRate / 2) + i) * kChannels];
    const double tone_level = level_at(x, c.freq);
    EXPECT_NEAR(tone_level, 0.5, 0.01);
    double worst = 0, at = 0;
    for (double f = 11000; f <= 19000; f += 41) {
      if (std::abs(f - c.freq) < 3) continue;
      if (const double l = level_at(x, f); l > worst) worst = l, at = f;
    }
    EXPECT_LT(20 * std::log10(worst / tone_level), -90) << "at " << at << " Hz";
  }
}

// A sound started between two turns of the loop reaches the output at the
// next turn, due within one 512-frame device buffer.
TEST_F(WaveTest, APlayIsRenderedWithinOneDeviceBuffer) {
  advance_to(1000);
  auto image = plat::memory_bytes(tone_wav(800, 60000, 0.5, 22050));
  ASSERT_EQ(snd_play_sound(image, SND_ASYNC | SND_MEMORY), 1);
  const plat::Millis due = plat::next_pump_due(clock_.now());
  ASSERT_GE(due, 0);
  EXPECT_LE(frame_at(due - 1000), 512);
  clock_.set(due);
  plat::run_pumps(due);
  EXPECT_GT(peak(left(1000, due)), 0.3);
}

// A mono sound is converted as one channel and doubled: it must come out as
// the same sound stored twice in a stereo file does, at a rate that is
// converted and at the mixer's own.
TEST_F(WaveTest, AMonoWaveSoundsAsTheSameSoundInStereo) {
  for (const int rate : {22050, 44100}) {
    for (const int bits : {8, 16}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << bits << " bits");
      std::vector<float> mono = tone(700, 0.4, rate, 300), both;
      for (size_t i = 0; i < mono.size(); ++i) mono[i] += 0.3f * float(std::sin(0.37 * double(i * i % 1000)));
      for (float v : mono) both.insert(both.end(), {v, v});
      const auto one = decode_wave(wav(mono, 1, rate, bits));
      const auto two = decode_wave(wav(both, 2, rate, bits));
      ASSERT_TRUE(one && two);
      ASSERT_EQ(one->frames(), two->frames());
      ASSERT_GT(peak(one->samples), 0.5);
      double worst = 0;
      for (size_t i = 0; i < one->samples.size(); ++i) worst = std::max(worst, double(std::abs(one->samples[i] - two->samples[i])));
      EXPECT_LT(worst, 1e-6);
    }
  }
}

// What a damaged float WAV holds never leaves the output's range: a value
// beyond it is cut to full scale, one that is no finite number is silence.
TEST_F(WaveTest, AFloatWaveBeyondFullScaleIsKeptInRange) {
  const float junk[] = {0.5f, -0.25f, 2.0f, -3.0f, INFINITY, -INFINITY, NAN, 1.0f};
  std::vector<float> samples;
  for (int i = 0; i < 4410; ++i) samples.push_back(junk[i % 8]);
  Bytes b;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t data = uint32_t(samples.size() * 4);
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  put(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  put(16, 4), put(3, 2), put(1, 2), put(kRate, 4), put(kRate * 4, 4), put(4, 2), put(32, 2);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  put(data, 4);
  for (float v : samples) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    put(u, 4);
  }
  advance_to(1000);
  ASSERT_EQ(snd_play_sound(plat::memory_bytes(b), SND_ASYNC | SND_MEMORY), 1);
  advance_to(1200);
  const std::vector<float> out = left(1000, 1090);
  const float want[] = {0.5f, -0.25f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  // Where the sound starts within the turn does not matter: the pattern repeats.
  size_t at = 0;
  while (at < out.size() && out[at] != 0.5f) ++at;
  ASSERT_LT(at + 800, out.size());
  for (size_t i = 0; i < 800; ++i) ASSERT_EQ(out[at + i], want[i % 8]) << "sample " << i;
}

}  // namespace
