/*
 * Builds MIDI files byte by byte with MidiTrack and smf, then checks them at two levels: read_smf
 * for lengths and damage, and MediaDevice for playback, position and sound in the mix. Expected
 * lengths come from a separate sum over the tempo map, so the reader is not measured against
 * itself. Playback tests run on the test clock and listen for single frequencies in the captured
 * output. One test swaps the shared list of sound fonts and has to put it back.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "platform/media/device.h"
#include "platform/media/simple_sound.h"
#include "platform/media/smf.h"
#include "platform/media/synth.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;

// tick is absolute, counted from the start of the song. A map must be sorted by it, since the
// helpers below subtract neighbouring ticks.
struct TempoChange {
  uint32_t tick, us_per_quarter;
};

// The length the tempo map gives, summed here segment by segment.
double expected_us(const std::vector<TempoChange>& map, uint32_t end_tick, int division) {
  double us = 0;
  for (size_t i = 0; i < map.size(); ++i) {
    // The last change holds until end_tick. Two changes at one tick give the first a length of
    // zero, so the later one wins.
    const uint32_t from = map[i].tick, to = i + 1 < map.size() ? map[i + 1].tick : end_tick;
    // Converting to double first keeps the product out of 32-bit arithmetic, where 960 * 500000 *
    // 10 would already overflow.
    us += double(to - from) * map[i].us_per_quarter / division;
  }
  return us;
}

// A conductor track with the tempo changes and a melody track up to end_tick.
Bytes tempo_song(const std::vector<TempoChange>& map, uint32_t end_tick, int division) {
  MidiTrack conductor;
  uint32_t at = 0;
  for (const TempoChange& c : map) {
    // The file stores distances between events, so the absolute tick is turned into the gap since
    // the previous change.
    conductor.tempo(c.tick - at, c.us_per_quarter);
    at = c.tick;
  }
  conductor.end();
  MidiTrack melody;
  melody.program(0, 0, 73);
  for (uint32_t t = 0; t + uint32_t(division) <= end_tick; t += uint32_t(division))
    melody.note(0, 0, 60 + int(t / uint32_t(division)) % 12, 90, uint32_t(division));
  // Only whole quarters got a note; the rest goes before the end marker. For 700 ticks at 96,
  // seven notes cover 672 and the remaining 28 complete the length.
  melody.end(end_tick % uint32_t(division));
  return smf(1, uint16_t(division), {conductor, melody});
}

class MidiTest : public MediaTest {};

TEST_F(MidiTest, LengthFollowsTheTempoMap) {
  struct Case {
    std::vector<TempoChange> map;
    uint32_t end_tick;
    int division;
  };
  const std::vector<Case> cases = {
      {{{0, 500000}}, 1920, 480},
      {{{0, 500000}, {960, 250000}, {1920, 1000000}}, 2400, 480},
      {{{0, 600000}, {100, 300000}, {100, 900000}, {250, 450000}}, 700, 96},  // two changes at one tick
      {{{0, 500000}, {5000, 120000}}, 5000, 120},                             // a change at the very end
  };
  for (const Case& c : cases) {
    const Bytes file = tempo_song(c.map, c.end_tick, c.division);
    const MidiFile f = read_smf(file, "t.mid");
    const double us = expected_us(c.map, c.end_tick, c.division);
    EXPECT_EQ(f.end_tick, c.end_tick);
    EXPECT_NEAR(f.tick_to_us(c.end_tick), us, 1e-6);
    // Lengths round up to a whole millisecond: the third case sums to 4140625 us and gives 4141.
    // The 1e-9 stops rounding noise just above a whole number from adding one more.
    EXPECT_EQ(f.length_ms(), Millis(std::ceil(us / 1000 - 1e-9)));
  }
}

TEST_F(MidiTest, SmpteTimeIgnoresTempo) {
  // 25 frames of 40 ticks: a millisecond a tick.
  MidiTrack t;
  t.tempo(0, 250000).note(10, 0, 60, 100, 1224).end();
  // A negative high byte selects frame time: -25 with 40 ticks a frame makes 1000 ticks a second.
  // The note starts at tick 10 and lasts 1224, so the end is at 1234 ms whatever the tempo event
  // says.
  const MidiFile f = read_smf(smf(0, uint16_t((uint8_t(-25) << 8) | 40), {t}), "s.mid");
  EXPECT_EQ(f.length_ms(), 1234);
}

TEST_F(MidiTest, DeviceEndsAtTheLengthOfItsTempoMap) {
  const std::vector<TempoChange> map = {{0, 500000}, {480, 250000}, {960, 750000}};
  write_file("Ahgeez.mid", tempo_song(map, 1440, 480));
  const Millis length = Millis(expected_us(map, 1440, 480) / 1000);  // 500 + 250 + 750
  MediaDevice dev;
  dev.open("AHGEEZ.MID");
  EXPECT_EQ(dev.length(), length);
  advance_to(100);
  dev.play();
  advance_to(100 + 700);
  EXPECT_EQ(dev.position(), 700);
  EXPECT_TRUE(dev.playing());
  advance_to(100 + length + 40);
  EXPECT_EQ(dev.position(), length);
  EXPECT_FALSE(dev.playing());
  // The event carries the moment the song ended, 100 + 1500 = 1600, although the clock has gone on
  // to 1640.
  EXPECT_EQ(audio_log().back(), (AudioEvent{100 + length, "end", "AHGEEZ.MID"}));
  EXPECT_GT(peak(left(150, 700)), 0.01);
}

TEST_F(MidiTest, MelodyAndWaveSoundAtOnce) {
  MidiTrack t;
  t.program(0, 0, 73).note(0, 0, 69, 110, 96 * 6).end();  // a flute's A4, 440 Hz, for 3 s
  write_file("tune.mid", smf(0, 96, {t}));
  MediaDevice dev;
  dev.open("tune.mid");
  dev.play();
  advance_to(500);
  auto img = plat::memory_bytes(tone_wav(1500, 1000, 0.3));
  ASSERT_EQ(snd_play_sound(img, SND_ASYNC | SND_MEMORY | SND_NODEFAULT | SND_NOSTOP), 1);
  advance_to(2000);
  // The first window lies before the wave starts at 500, the second well inside its 500 to 1500,
  // so starting and ending stay out of the measurement.
  const auto before = left(200, 500), both = left(700, 1400);
  EXPECT_GT(band_level(before, 440), 0.02);
  EXPECT_LT(band_level(before, 1500), 0.002);
  EXPECT_GT(band_level(both, 440), 0.02);
  EXPECT_NEAR(level_at(both, 1500), 0.3, 0.03);
  // A frequency neither plays stays low.
  EXPECT_LT(band_level(both, 1130), 0.1 * band_level(both, 440));
}

TEST_F(MidiTest, StopKeepsThePositionAndTheNotesDieAway) {
  MidiTrack t;
  t.program(0, 0, 73);
  for (int i = 0; i < 8; ++i) t.note(0, 0, 69, 100, 96);  // a note every 500 ms
  write_file("m.mid", smf(0, 96, {t}));
  MediaDevice dev;
  dev.open("m.mid");
  dev.play();
  advance_to(1200);
  dev.stop();
  advance_to(3000);
  EXPECT_EQ(dev.position(), 1200);
  EXPECT_LT(peak(left(2500, 3000)), 1e-4);  // silent once the release is over
  dev.play();
  // The stop came at 1200, inside the note that began at 1000. Playing resumes at clock 3000, so
  // the next note, due at song time 1500, sounds at 3300; the two windows below lie on either side
  // of it.
  advance_to(3500);
  EXPECT_EQ(dev.position(), 1700);
  EXPECT_LT(band_level(left(3000, 3250), 440), 0.002);  // the note held across the stop stays off
  EXPECT_GT(band_level(left(3320, 3500), 440), 0.02);   // the next one comes on time
  dev.rewind();
  EXPECT_EQ(dev.position(), 0);
  EXPECT_FALSE(dev.playing());
}

TEST_F(MidiTest, BrokenFilesGiveAClearError) {
  MidiTrack t;
  t.tempo(0, 400000).program(0, 0, 5).note(0, 0, 64, 100, 48).raw(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}).end();
  const Bytes good = smf(1, 96, {MidiTrack().tempo(0, 500000).end(), t});
  ASSERT_NO_THROW(read_smf(good, "g.mid"));
  // Every cut of the file is damaged.
  for (size_t n = 4; n < good.size(); ++n) {
    EXPECT_EQ(device_error([&] { read_smf(std::span(good.data(), n), "cut.mid"); }),
              "Die Datei cut.mid ist beschädigt oder unvollständig")
        << n;
  }
  // Scrambled bytes either read or fail cleanly.
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    Bytes b = good;
    // The first 14 bytes are the header chunk and stay as they are, so the damage lands in the
    // tracks. An exception other than EMCIDeviceError would fail the test.
    for (int k = 0; k < 3; ++k) b[14 + rng() % (b.size() - 14)] = uint8_t(rng());
    try {
      const MidiFile f = read_smf(b, "x.mid");
      EXPECT_GE(f.length_ms(), 0);
    } catch (const EMCIDeviceError&) {
    }
  }
}

TEST_F(MidiTest, ErrorTexts) {
  write_file("garbage.mid", Bytes(100, 0x42));
  Bytes format2 = smf(2, 96, {MidiTrack().end()});
  write_file("format2.mid", format2);
  // Two data bytes with no status before them: there is no earlier event whose status they could
  // reuse.
  Bytes no_status = smf(0, 96, {MidiTrack().raw(0, {0x40, 0x40})});
  write_file("nostatus.mid", no_status);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"garbage.mid", "Das Dateiformat von garbage.mid wird nicht unterstützt"},
      {"format2.mid", "Das Dateiformat von format2.mid wird nicht unterstützt"},
      {"nostatus.mid", "Die Datei nostatus.mid ist beschädigt oder unvollständig"},
      {"fehlt.mid", "Die Datei fehlt.mid wurde nicht gefunden"},
      {"../fehlt.mid", "Die Datei ../fehlt.mid wurde nicht gefunden"},
  };
  // One device takes all the cases in turn, so a failed open must leave it closed and able to try
  // the next file.
  MediaDevice dev;
  for (const auto& [file, text] : cases) {
    EXPECT_EQ(device_error([&] { dev.open(file); }), text);
    EXPECT_FALSE(dev.is_open());
  }
}

TEST_F(MidiTest, NoSoundFontIsAClearError) {
  write_file("m.mid", smf(0, 96, {MidiTrack().note(0, 0, 60, 100, 96).end()}));
  // The candidates are shared by the whole program, so they are restored below before anything
  // else needs a font. device_error returns the failure as text, which lets the test reach that
  // line.
  const auto saved = sound_font_candidates();
  sound_font_candidates() = {dir_->path() / "none.sf2"};
  MediaDevice dev;
  const std::string error = device_error([&] { dev.open("m.mid"); });
  // rfind with position 0 matches only at the start, so just the opening words are fixed and the
  // rest of the message may vary.
  EXPECT_EQ(error.rfind("Keine General-MIDI-Klangbank gefunden", 0), 0u) << error;
  sound_font_candidates() = saved;
  EXPECT_FALSE(dev.is_open());
  // The same device opens the same file once the list is back, so the earlier failure must not be
  // remembered.
  EXPECT_NO_THROW(dev.open("m.mid"));
}

}  // namespace
