#include <gtest/gtest.h>

#include "platform/backends/sdl/audio_lead.h"

namespace {

using plat::sdl::AudioLead;
constexpr int kBuf = AudioLead::kDeviceFrames;

// Feeds every 5 ms from `from` to `to` without running dry.
void feed(AudioLead& lead, uint64_t from, uint64_t to) {
  for (uint64_t t = from; t < to; t += 5) EXPECT_EQ(lead.on_write(t, false), 0) << t;
}

TEST(AudioLeadTest, ASoundStartingAfterASilenceGetsOneDeviceBufferAhead) {
  AudioLead lead;
  EXPECT_EQ(lead.on_write(1000, true), kBuf);
  feed(lead, 1005, 2000);
  // A second of silence, then the next sound: dry, but nobody came late.
  EXPECT_EQ(lead.on_write(3000, true), kBuf);
}

TEST(AudioLeadTest, RunningDryWhileFedDoublesTheLeadUpToItsLimit) {
  AudioLead lead;
  lead.on_write(0, true);
  int expected = kBuf;
  for (uint64_t t = 5; t <= 50; t += 5) {
    expected = std::min(2 * expected, AudioLead::kMaxFrames);
    EXPECT_EQ(lead.on_write(t, true), expected) << t;
  }
  EXPECT_EQ(lead.frames(), AudioLead::kMaxFrames);
}

TEST(AudioLeadTest, ALeadKeptWithoutRunningDryFallsBackToOneDeviceBuffer) {
  AudioLead lead;
  lead.on_write(0, true);
  lead.on_write(5, true);
  lead.on_write(10, true);  // a busy moment: four buffers
  ASSERT_EQ(lead.frames(), 4 * kBuf);
  feed(lead, 15, 10005);
  EXPECT_EQ(lead.frames(), 4 * kBuf) << "halved before the machine kept up for long";
  feed(lead, 10005, 10015);
  EXPECT_EQ(lead.frames(), 2 * kBuf);
  // Running dry again while fed starts the wait afresh.
  feed(lead, 10015, 15000);
  EXPECT_EQ(lead.on_write(15000, true), 4 * kBuf);
  feed(lead, 15005, 25000);
  EXPECT_EQ(lead.frames(), 4 * kBuf);
  feed(lead, 25000, 45010);
  EXPECT_EQ(lead.frames(), kBuf) << "never below one device buffer";
  feed(lead, 45010, 70000);
  EXPECT_EQ(lead.frames(), kBuf);
  // The next sound after a silence is heard one buffer after it was started.
  EXPECT_EQ(lead.on_write(80000, true), kBuf);
}

}  // namespace
