/*
 * Checks the media device against a clock that the tests move by hand. Each test writes generated
 * files, opens and plays them, advances the clock, and then compares three things: the reported
 * position, the log of audio events and the mixed output samples. Output and log are addressed by
 * absolute test time, so the expected numbers follow from when play was called and how much of the
 * file was left.
 */
#include "platform/media/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "platform/media/simple_sound.h"
#include "platform/media/wave.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;

class DeviceTest : public MediaTest {};

TEST_F(DeviceTest, PositionFollowsTheClockAndTheSoundFollowsThePosition) {
  const Bytes file = tone_wav(777, 1000, 0.5);
  write_file("C.WAV", file);
  MediaDevice dev;
  dev.open("c.wav");
  EXPECT_EQ(dev.length(), 1000);
  advance_to(100);
  dev.play();
  for (Millis t : {101, 137, 350}) {
    advance_to(t, 3);
    EXPECT_EQ(dev.position(), t - 100);
  }
  advance_to(400);
  dev.stop();
  advance_to(900);
  EXPECT_EQ(dev.position(), 300);  // stop keeps it
  // The sound may still be fading for kFadeMs after the stop, so silence is required only from
  // then on.
  EXPECT_LT(peak(left(400 + kFadeMs, 900)), 1e-6);
  dev.play();
  // Resumed at 900 with 700 of 1000 ms left, the sound ends at 1600; the clock goes further to
  // show that the position stays at the length.
  advance_to(1700);
  EXPECT_EQ(dev.position(), 1000);
  EXPECT_FALSE(dev.playing());

  // From 900 on the output is the file from 300 ms on, sample for sample.
  const Pcm pcm = *decode_wave(file);
  // Compared exactly, not within a tolerance. Output time 900 matches file time 300, and the step
  // of kChannels picks the left sample out of each interleaved frame.
  const auto out = left(900, 1600);
  for (size_t i = 0; i < out.size(); i += 13)
    ASSERT_EQ(out[i], pcm.samples[(size_t(frame_at(300)) + i) * kChannels]) << i;
  const std::vector<AudioEvent> expected = {{0, "open", "c.wav"},  {100, "play", "c.wav"},
                                            {400, "stop", "c.wav"}, {900, "play", "c.wav"},
                                            {1600, "end", "c.wav"}};
  EXPECT_EQ(audio_log(), expected);
}

TEST_F(DeviceTest, RewindStopsAndReturnsToTheStart) {
  write_file("n.wav", tone_wav(500, 800));
  MediaDevice dev;
  dev.open("n.wav");
  dev.play();
  advance_to(300);
  dev.rewind();
  EXPECT_EQ(dev.position(), 0);
  EXPECT_FALSE(dev.playing());
  advance_to(500);
  EXPECT_EQ(dev.position(), 0);
  EXPECT_LT(peak(left(300 + kFadeMs, 500)), 1e-6);
  // Play at the end ends at once; after a rewind it plays again.
  dev.play();
  // Played from 0 at 500, the 800 ms are over at 1300, before the second play at 1400.
  advance_to(1400);
  EXPECT_EQ(dev.position(), 800);
  dev.play();
  EXPECT_EQ(dev.position(), 800);
  EXPECT_EQ(audio_log().back(), (AudioEvent{1400, "end", "n.wav"}));
  dev.rewind();
  dev.play();
  advance_to(1500);
  EXPECT_EQ(dev.position(), 100);
  EXPECT_GT(level_at(left(1400, 1500), 500), 0.4);
}

TEST_F(DeviceTest, OpenOnAnOpenDeviceClosesItFirst) {
  write_file("a.wav", tone_wav(400, 2000));
  write_file("b.wav", tone_wav(1300, 2000));
  MediaDevice dev;
  dev.open("a.wav");
  dev.play();
  advance_to(500);
  dev.open("b.wav");
  EXPECT_EQ(dev.position(), 0);
  EXPECT_FALSE(dev.playing());
  advance_to(800);
  EXPECT_LT(peak(left(500 + kFadeMs, 800)), 1e-6);  // the first sound went with its device
  // The old device's close must be logged before the new one's open, both at the same moment.
  const std::vector<AudioEvent> tail(audio_log().end() - 2, audio_log().end());
  EXPECT_EQ(tail, (std::vector<AudioEvent>{{500, "close", "a.wav"}, {500, "open", "b.wav"}}));
  // A failed open leaves no device, not the old one.
  dev.play();
  advance_to(900);
  // The old device is closed before the new file proves usable, so the failure leaves nothing open
  // and the position reads 0.
  EXPECT_THROW(dev.open("missing.wav"), EMCIDeviceError);
  EXPECT_FALSE(dev.is_open());
  EXPECT_EQ(dev.position(), 0);
  advance_to(1000);
  EXPECT_LT(peak(left(900 + kFadeMs, 1000)), 1e-6);
}

TEST_F(DeviceTest, ClosedDeviceRefusesWithTheToolkitText) {
  MediaDevice dev;
  // These four need an open device and throw; position and close, checked below, accept a closed
  // one.
  for (const auto& op : std::vector<std::function<void()>>{
           [&] { dev.play(); }, [&] { dev.stop(); }, [&] { dev.rewind(); }, [&] { (void)dev.length(); }})
    EXPECT_EQ(device_error(op), "Kein MCI-Gerät geöffnet");
  EXPECT_EQ(dev.position(), 0);
  EXPECT_NO_THROW(dev.close());
}

TEST_F(DeviceTest, BrokenWaveFilesGiveAClearError) {
  const Bytes good = tone_wav(500, 100);
  Bytes bad_fmt = good;
  bad_fmt[22] = 0;  // no channels
  // Valid files in formats SDL does not decode are no damage.
  auto tagged = [&](int tag, int bits = 16) {
    // Patches the format fields of the WAV header. Frame size and byte rate are kept consistent
    // with the sample size, so that only the format itself can be the reason for refusal: 64 bits
    // give 8 bytes a frame and 352800 bytes a second.
    Bytes b = good;
    b[20] = uint8_t(tag), b[21] = uint8_t(tag >> 8);
    b[32] = uint8_t(bits / 8);  // one channel: a frame is one sample
    b[34] = uint8_t(bits);
    const uint32_t rate = 44100 * uint32_t(bits / 8);
    for (int i = 0; i < 4; ++i) b[28 + size_t(i)] = uint8_t(rate >> (8 * i));
    return b;
  };
  // Data without a WAV header, even an empty file, counts as unsupported. Damaged is kept for a
  // recognisable WAV, here one cut off inside its format chunk or claiming no channels.
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {tagged(3, 64), "Das Dateiformat von x.wav wird nicht unterstützt"},  // 64-bit float
      {tagged(0x31), "Das Dateiformat von x.wav wird nicht unterstützt"},  // GSM 6.10
      {tagged(0x55), "Das Dateiformat von x.wav wird nicht unterstützt"},  // MPEG layer 3
      {Bytes(64, 0x11), "Das Dateiformat von x.wav wird nicht unterstützt"},
      {{}, "Das Dateiformat von x.wav wird nicht unterstützt"},
      {Bytes(good.begin(), good.begin() + 30), "Die Datei x.wav ist beschädigt oder unvollständig"},
      {bad_fmt, "Die Datei x.wav ist beschädigt oder unvollständig"},
  };
  MediaDevice dev;
  for (const auto& [bytes, text] : cases) {
    write_file("x.wav", bytes);
    EXPECT_EQ(device_error([&] { dev.open("x.wav"); }), text);
  }
  // Forced to be a film, a WAV is the wrong format.
  write_file("x.wav", good);
  EXPECT_THROW(dev.open("x.wav", MediaKind::Film), EMCIDeviceError);
}

TEST_F(DeviceTest, WhatIsTooLongOrTooLargeIsRefused) {
  MediaDevice dev;
  for (const HostileFile& f : hostile_media()) {
    write_file(f.name, f.bytes);
    EXPECT_EQ(device_error([&] { dev.open(f.name); }), f.error) << f.name;
    // The list also holds files that must open; their expected text is the one device_error gives
    // when nothing is thrown.
    EXPECT_EQ(dev.is_open(), f.error == "(kein Fehler)") << f.name;
    dev.close();
  }
  // Just under a day still opens and plays to its end.
  write_file("lang.mid", slow_melody(5000));
  ASSERT_NO_THROW(dev.open("lang.mid"));
  const Millis length = dev.length();
  // 5000 * 16777215 microseconds are 83886075 ms, a little over 23 hours. Taking off 1e-6 keeps a
  // rounding error from lifting a whole result to the next millisecond.
  EXPECT_EQ(length, Millis(std::ceil(5000.0 * 0xFFFFFF / 1000 - 1e-6)));
  EXPECT_LT(length, kMaxMediaLength);
  // Jumps close to the end so that only the last 300 ms have to be played.
  dev.seek(length - 300);
  dev.play();
  advance_to(clock_.now() + 400);
  EXPECT_EQ(dev.position(), length);
  EXPECT_FALSE(dev.playing());
}

// However the loop slices time, the output is the same to the bit.
TEST_F(DeviceTest, OutputDoesNotDependOnHowOftenTheLoopTurns) {
  write_file("w.wav", tone_wav(321, 700, 0.6));
  std::vector<std::vector<float>> runs;
  for (Millis step : {1, 7, 20, 333}) {
    // Sets the fixture up anew for each step size, so that every run starts at time 0 with output
    // of its own. The last SetUp is matched by the TearDown that the framework calls.
    TearDown();
    SetUp();
    write_file("w.wav", tone_wav(321, 700, 0.6));
    MediaDevice dev;
    dev.open("w.wav");
    advance_to(50, step);
    dev.play();
    // Held until the end of the pass, because the asynchronous sound is still being played from
    // memory after the call returns; it lasts from 210 to 510.
    auto img = plat::memory_bytes(tone_wav(2000, 300, 0.3));
    advance_to(210, step);
    snd_play_sound(img, SND_ASYNC | SND_MEMORY);
    advance_to(1000, step);
    runs.push_back(left(0, 1000));
  }
  // Without this, runs that were all silent would pass as equal.
  EXPECT_GT(level_at(runs[0], 321), 0.2);
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i], runs[0]) << i;
}

TEST_F(DeviceTest, TheMixIsClamped) {
  write_file("loud.wav", tone_wav(200, 500, 0.95));
  MediaDevice a, b;
  a.open("loud.wav");
  b.open("loud.wav");
  // Both start at the same clock time, so the equal tones add up in phase to about 1.9, well over
  // the limit of 1.
  a.play();
  b.play();
  advance_to(500);
  const auto out = left(0, 500);
  EXPECT_LE(peak(out), 1.0);
  EXPECT_GE(peak(out), 0.999);  // the sum did reach the limit
}

}  // namespace
