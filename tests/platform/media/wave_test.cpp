// WAVs are converted to the mixer's rate cleanly and start at once.
#include "platform/media/wave.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
