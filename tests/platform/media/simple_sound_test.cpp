/*
 * Plays generated tones through snd_play_sound on a virtual clock and checks what comes out. A
 * test starts a sound, moves the clock with advance_to, then judges twice: by the captured output,
 * where tones are told apart by frequency, and by the audio log, where events carry exact
 * milliseconds. A new sound takes the channel from the running one unless SND_NOSTOP is set, so
 * the order of plays and advances matters.
 */
#include "platform/media/simple_sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/audio_log.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;

SoundImage image(const Bytes& b) { return plat::memory_bytes(b); }

// Compares the kind and the exact millisecond but not the sound's name, over the whole log since
// it was last cleared.
bool logged(const std::string& kind, Millis t) {
  const auto& log = audio_log();
  return std::any_of(log.begin(), log.end(), [&](const AudioEvent& e) { return e.kind == kind && e.t == t; });
}

class SimpleSoundTest : public MediaTest {};

// Every flag set a wave player can pass, played while another sound sounds.
TEST_F(SimpleSoundTest, EachFlagSetWhileAnotherSoundPlays) {
  // With the usual Windows values (async 1, no default 2, memory 4, loop 8, no stop 16), 23, 22,
  // 31 and 30 carry SND_NOSTOP and are refused. Of the rest, 7 plays once, 15 loops, and 6 and 14
  // are synchronous.
  const unsigned table[] = {23, 7, 22, 6, 31, 15, 30, 14};
  for (unsigned flags : table) {
    SCOPED_TRACE(flags);
    // GoogleTest sets the fixture up once per test, not per turn of this loop. The times below
    // count from 0, so each flag set needs a rebuilt fixture.
    TearDown();
    SetUp();
    ASSERT_EQ(snd_play_sound(image(tone_wav(500, 1000)), SND_ASYNC | SND_NODEFAULT | SND_MEMORY, "a"), 1);
    advance_to(200);
    const int result = snd_play_sound(image(tone_wav(1500, 300)), flags, "b");
    const bool refused = flags & SND_NOSTOP;
    const bool sync = !(flags & SND_ASYNC);
    // A synchronous loop would have no end to wait for, so 14 is expected to play once and return
    // at 200 + 300 = 500.
    const bool loops = (flags & SND_LOOP) && !sync;
    EXPECT_EQ(result, refused ? 0 : 1);
    EXPECT_EQ(clock_.now(), !refused && sync ? 500 : 200);
    advance_to(1500);

    // Between 600 and 900 the first sound would still be running, while a single pass of the
    // second is over by 500. The second tone in this window therefore means a loop.
    const double a_late = level_at(left(600, 900), 500), b_late = level_at(left(600, 900), 1500);
    const double b_early = level_at(left(250, 450), 1500);
    if (refused) {
      EXPECT_TRUE(logged("sound-refused", 200));
      EXPECT_GT(a_late, 0.4);  // the first sound goes on
      EXPECT_LT(b_early, 0.01);
      EXPECT_TRUE(logged("sound-end", 1000));
    } else {
      EXPECT_TRUE(logged("sound-stop", 200));
      EXPECT_GT(b_early, 0.4);
      EXPECT_LT(a_late, 0.01);  // cut off for good
      if (loops) {
        EXPECT_GT(b_late, 0.4);
        EXPECT_TRUE(simple_sound_playing());
      } else {
        EXPECT_LT(peak(left(500, 1500)), 1e-6);
        EXPECT_TRUE(logged("sound-end", 500));
        EXPECT_FALSE(simple_sound_playing());
      }
    }
  }
}

TEST_F(SimpleSoundTest, NoStopRefusesEvenTheSameSoundUntilItEnds) {
  auto img = image(tone_wav(700, 250));
  const unsigned flags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP;
  EXPECT_EQ(snd_play_sound(img, flags), 1);
  advance_to(249);
  EXPECT_EQ(snd_play_sound(img, flags), 0);
  // On reaching 250 the end is handled before the next call, so the channel is already free for
  // it.
  advance_to(250);
  EXPECT_EQ(snd_play_sound(img, flags), 1);
  EXPECT_TRUE(logged("sound-refused", 249));
  EXPECT_TRUE(logged("sound-end", 250));
  EXPECT_TRUE(logged("sound-start", 250));
}

TEST_F(SimpleSoundTest, NullSoundStopsWhateverPlays) {
  ASSERT_EQ(snd_play_sound(image(tone_wav(600, 1000)), 31), 1);  // a loop
  advance_to(300);
  EXPECT_EQ(snd_play_sound(nullptr, SND_MEMORY), 1);
  EXPECT_FALSE(simple_sound_playing());
  advance_to(800);
  EXPECT_GT(level_at(left(0, 300), 600), 0.4);
  // Measured from kFadeMs after the stop, which leaves the sound that long to die away.
  EXPECT_LT(peak(left(300 + kFadeMs, 800)), 1e-6);
  EXPECT_TRUE(logged("sound-stop", 300));
  // Stopping a quiet channel is no event.
  clear_audio_log();
  EXPECT_EQ(snd_play_sound(nullptr, SND_MEMORY), 1);
  EXPECT_TRUE(audio_log().empty());
}

TEST_F(SimpleSoundTest, LoopRepeatsTheSoundExactly) {
  ASSERT_EQ(snd_play_sound(image(tone_wav(441, 100, 0.5)), 31), 1);
  advance_to(1000);
  // 441 Hz makes 44.1 cycles in 100 ms, so a tone that simply ran on would be out of step by the
  // eighth pass. Equal samples mean that the pass began again at the first sample.
  const auto first = left(0, 100), later = left(700, 800);
  ASSERT_EQ(first.size(), later.size());
  for (size_t i = 0; i < first.size(); i += 97) ASSERT_FLOAT_EQ(first[i], later[i]) << i;
  EXPECT_TRUE(simple_sound_playing());
}

TEST_F(SimpleSoundTest, WhatIsNoPlayableWaveIsRefusedAndChangesNothing) {
  const Bytes good = tone_wav(800, 400);
  Bytes bad_format = good;
  bad_format[20] = 0x55;  // an unknown encoding
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"garbage", Bytes(300, 0xA7)},
      {"header only half", Bytes(good.begin(), good.begin() + 20)},
      {"unknown encoding", bad_format},
      {"midi", smf(0, 96, {MidiTrack().note(0, 0, 60, 100, 96).end()})},
      {"8 Hz, hours of sound at ours", wav(std::vector<float>(20000, 0.1f), 1, 8)},
  };
  ASSERT_EQ(snd_play_sound(image(tone_wav(300, 1000)), SND_ASYNC | SND_MEMORY), 1);
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Without SND_NOSTOP a playable wave would cut the 300 Hz sound off. That sound goes on, so
    // the bytes must be checked before the channel is touched.
    EXPECT_EQ(snd_play_sound(image(bytes), SND_ASYNC | SND_NODEFAULT | SND_MEMORY), 0);
    EXPECT_TRUE(simple_sound_playing());
  }
  EXPECT_EQ(snd_play_sound(image(good), SND_ASYNC | SND_NODEFAULT), 0);  // no SND_MEMORY
  advance_to(1000);
  EXPECT_GT(level_at(left(0, 1000), 300), 0.4);
  EXPECT_LT(level_at(left(0, 1000), 800), 0.01);
}

// A truncated WAV plays what it holds; a header-only one plays nothing, at once.
TEST_F(SimpleSoundTest, TruncatedWavePlaysWhatItHolds) {
  const Bytes full = tone_wav(1000, 400, 0.5, 22050);
  // One fifth of a second is 4410 frames of two bytes, so 8820 bytes follow the 44-byte header.
  const Bytes half(full.begin(), full.begin() + 44 + 22050 / 5 * 2 + 1);  // 200 ms and a stray byte
  EXPECT_EQ(snd_play_sound(image(half), SND_ASYNC | SND_MEMORY), 1);
  advance_to(400);
  EXPECT_TRUE(logged("sound-end", 200));
  EXPECT_GT(level_at(left(20, 180), 1000), 0.4);
  EXPECT_LT(peak(left(201, 400)), 1e-6);
  // A data chunk that claims four gigabytes plays the same.
  Bytes claims = half;
  // Bytes 40 to 43 hold the data chunk's length; the bytes really present must win over it.
  // Started at 400, the sound ends at 600.
  claims[40] = claims[41] = claims[42] = claims[43] = 0xFF;
  EXPECT_EQ(snd_play_sound(image(claims), SND_ASYNC | SND_MEMORY), 1);
  advance_to(800);
  EXPECT_TRUE(logged("sound-end", 600));
  const Bytes header(full.begin(), full.begin() + 44);
  EXPECT_EQ(snd_play_sound(image(header), SND_ASYNC | SND_MEMORY | SND_NOSTOP), 1);
  EXPECT_FALSE(simple_sound_playing());
}

// Eight-bit, stereo and other rates all come out at the mixer's rate and level.
TEST_F(SimpleSoundTest, WaveFormatsAreConverted) {
  struct Case { int bits, channels, rate; };
  for (Case c : {Case{8, 1, 11025}, Case{16, 2, 22050}, Case{16, 1, 48000}}) {
    SCOPED_TRACE(c.rate);
    TearDown();
    SetUp();
    std::vector<float> mono = tone(1200, 0.5, c.rate, 300), samples;
    for (float s : mono)
      for (int ch = 0; ch < c.channels; ++ch) samples.push_back(s);
    ASSERT_EQ(snd_play_sound(image(wav(samples, c.channels, c.rate, c.bits)), SND_MEMORY | SND_ASYNC), 1);
    advance_to(400);
    EXPECT_TRUE(logged("sound-end", 300));
    EXPECT_NEAR(level_at(left(50, 250), 1200), 0.5, 0.05);
    EXPECT_NEAR(level_at(capture_->channel(1, 50, 250), 1200), 0.5, 0.05);
  }
}

// The channel holds its own reference: the caller's copy may go at once.
TEST_F(SimpleSoundTest, ImageFreedByTheCallerKeepsPlaying) {
  SoundImage img = plat::memory_bytes(tone_wav(900, 500));
  std::weak_ptr<const plat::ByteSource> watch = img;
  ASSERT_EQ(snd_play_sound(img, SND_ASYNC | SND_MEMORY | SND_LOOP), 1);
  img.reset();
  EXPECT_FALSE(watch.expired());
  // The sound lasts 500 ms, so the window from 600 to 1100 lies in later passes, after the caller
  // let go.
  advance_to(1200);
  EXPECT_GT(level_at(left(600, 1100), 900), 0.4);
  snd_play_sound(nullptr, SND_MEMORY);
  EXPECT_TRUE(watch.expired());  // released once it no longer plays
}

TEST_F(SimpleSoundTest, SynchronousPlayAdvancesTheVirtualClockToTheEnd) {
  clock_.set(1000);
  plat::run_pumps(1000);
  EXPECT_EQ(snd_play_sound(image(tone_wav(660, 350)), SND_MEMORY | SND_NODEFAULT, "sync"), 1);
  EXPECT_EQ(clock_.now(), 1350);
  EXPECT_FALSE(simple_sound_playing());
  EXPECT_GT(level_at(left(1010, 1340), 660), 0.4);
  const std::vector<AudioEvent> expected = {{1000, "sound-start", "sync"}, {1350, "sound-end", "sync"}};
  EXPECT_EQ(audio_log(), expected);
}

}  // namespace
