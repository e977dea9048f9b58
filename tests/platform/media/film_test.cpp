/*
 * Encodes small films in memory, writes them to disk and plays them through MediaDevice on a test
 * clock that moves only when a test advances it. A frame sink stores each picture it is handed
 * with the clock time, while the mixed sound is captured, so both can be compared with the recipe
 * the film was made from. The sink has to be set before playing, or the pictures go unrecorded.
 * Other tests cut or scramble the bytes and expect either a film that plays to its stated length
 * or an EMCIDeviceError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>

#include "platform/core/datafile.h"
#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "platform/media/device.h"
#include "platform/media/film.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;
using plat::Pixel;
using plat::rgb;

// One picture each: at 10 a second the four last 100 ms apiece, which gives the 400 ms the tests
// below expect.
const std::vector<Pixel> kColours = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255)};

// One delivery to the sink. centre is read on arrival and held keeps the picture alive, so a later
// change to its pixels shows up as a difference between the two.
struct Shown {
  Millis t;
  Pixel centre;
  int w, h;
  std::shared_ptr<const plat::Pixmap> held;
};

class FilmTest : public MediaTest {
 protected:
  // Encoded once, on first use, and shared by the tests; whoever wants to damage it must work on a
  // copy.
  static const Bytes& film() {
    static const Bytes b = avi(FilmRecipe{64, 48, 10, kColours, 1000, 22050});
    return b;
  }
  // The sink writes through this into shown_, so it must not be called once the fixture is gone.
  MediaDevice::FrameSink recorder() {
    return [this](std::shared_ptr<const plat::Pixmap> p) {
      shown_.push_back({clock_.now(), p->at(p->width / 2, p->height / 2), p->width, p->height, p});
    };
  }
  std::vector<Shown> shown_;
};

TEST_F(FilmTest, PicturesComeAtTheirTimeAndTheSoundReachesTheMix) {
  write_file("Video.avi", film());
  MediaDevice dev;
  dev.set_frame_sink(recorder());
  // The name differs from the written file in case, so the open also relies on a lookup that
  // ignores case.
  dev.open("video.AVI");
  EXPECT_EQ(dev.length(), 400);
  EXPECT_EQ(dev.video_width(), 64);
  EXPECT_EQ(dev.video_height(), 48);
  advance_to(1000);
  dev.play();
  // The clock moves in steps of 10 ms, which divide the 100 ms picture time, so a picture can be
  // stamped with its exact moment: the third at 1000 + 2 * 100 = 1200.
  advance_to(1600, 10);
  ASSERT_EQ(shown_.size(), kColours.size());
  for (size_t i = 0; i < kColours.size(); ++i) {
    EXPECT_EQ(shown_[i].t, 1000 + Millis(i) * 100);
    EXPECT_TRUE(near_colour(shown_[i].centre, kColours[i])) << std::hex << shown_[i].centre;
    EXPECT_EQ(shown_[i].w, 64);
  }
  EXPECT_EQ(dev.position(), 400);
  // Every picture kept by the sink still shows what it showed when it came.
  for (size_t i = 0; i < shown_.size(); ++i) EXPECT_EQ(shown_[i].held->at(32, 24), shown_[i].centre) << i;
  EXPECT_EQ(audio_log().back(), (AudioEvent{1400, "end", "video.AVI"}));
  // Mono sound on both sides at its own level, and nothing after the end.
  EXPECT_NEAR(level_at(left(1050, 1350), 1000), 0.5, 0.05);
  EXPECT_NEAR(level_at(capture_->channel(1, 1050, 1350), 1000), 0.5, 0.05);
  EXPECT_LT(peak(left(1401, 1600)), 1e-6);
}

TEST_F(FilmTest, StopSeekAndPlayFromTheMiddle) {
  write_file("f.avi", film());
  MediaDevice dev;
  dev.set_frame_sink(recorder());
  dev.open("f.avi");
  dev.play();
  advance_to(150);
  dev.stop();
  const size_t seen = shown_.size();
  advance_to(600);
  EXPECT_EQ(shown_.size(), seen);  // a stopped film stands still
  EXPECT_EQ(dev.position(), 150);
  // 250 falls in the third picture (200 to 299 ms). The clock does not move before the check, so
  // the seek itself has to deliver the picture, even though the film is stopped.
  dev.seek(250);
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(near_colour(shown_.back().centre, kColours[2]));  // a seek shows where it went
  dev.play();
  // Play resumed at clock 600 from position 250, so 700 is position 350, inside the fourth
  // picture.
  advance_to(700);
  EXPECT_TRUE(near_colour(shown_.back().centre, kColours[3]));
  EXPECT_NEAR(level_at(left(620, 700), 1000), 0.5, 0.05);
  dev.rewind();
  EXPECT_TRUE(near_colour(shown_.back().centre, kColours[0]));
}

TEST_F(FilmTest, ATruncatedFilmEndsWhereItsDataEnds) {
  const Bytes& full = film();
  bool opened_short = false;
  // The cuts start after the 12 bytes of the RIFF signature and go up in steps of 97, so they fall
  // at varied places in the headers, the pictures and the index.
  for (size_t n = 12; n < full.size(); n += 97) {
    SCOPED_TRACE(n);
    write_file("cut.avi", Bytes(full.begin(), full.begin() + n));
    MediaDevice dev;
    const std::string error = device_error([&] { dev.open("cut.avi"); });
    if (!dev.is_open()) {
      EXPECT_EQ(error, "Die Datei cut.avi ist beschädigt oder unvollständig");
      continue;
    }
    EXPECT_LE(dev.length(), 400);
    opened_short |= dev.length() < 400;
    const Millis start = clock_.now();
    dev.play();
    advance_to(start + 500, 25);
    EXPECT_EQ(dev.position(), dev.length());
    EXPECT_FALSE(dev.playing());
  }
  // Without this the loop would also pass if every cut were refused; at least one has to open with
  // a shorter length.
  EXPECT_TRUE(opened_short);
}

// Films made elsewhere: other codecs, B-frames (whose pictures the decoder
// gives in another order than the file holds them), other frame sizes, no
// sound. Each picture comes at its time, seeks either way land on the right
// one, and the sound is there exactly when the film has one.
TEST_F(FilmTest, FilmsOfOtherCodecsAndSizesShowEachPictureAtItsTime) {
  const std::vector<Pixel> cycle = {rgb(220, 30, 30), rgb(30, 200, 30), rgb(30, 30, 220), rgb(230, 230, 40)};
  std::vector<Pixel> colours;
  for (int i = 0; i < 26; ++i) colours.push_back(cycle[size_t(i) % cycle.size()]);
  struct Row {
    const char* what;
    FilmRecipe recipe;
  };
  const Row rows[] = {
      {"MPEG-4 with B-frames", {64, 48, 10, colours, 1000, 22050, "mpeg4", 2, 6}},
      {"H.264 with B-frames", {64, 48, 10, colours, 1000, 44100, "libx264", 3, 8}},
      {"MPEG-4 without B-frames, 25 a second", {64, 48, 25, colours, 1000, 22050, "mpeg4", 0, 10}},
      {"MJPEG of another size", {90, 34, 10, colours, 1000, 11025, "mjpeg", 0, 12}},
      {"H.264 without sound", {48, 64, 10, colours, 0, 22050, "libx264", 2, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const FilmRecipe& r = row.recipe;
    // Encoders depend on how FFmpeg was built, so a missing one drops its row with a note and does
    // not fail the test.
    if (!have_encoder(r.codec)) {
      std::cout << "left out, FFmpeg has no " << r.codec << " encoder: " << row.what << "\n";
      continue;
    }
    // The times below are counted from clock 0, so each film needs a restarted fixture. shown_
    // belongs to this class and is cleared separately.
    TearDown();
    SetUp();
    shown_.clear();
    write_file("Video.avi", avi(r));
    MediaDevice dev;
    dev.set_frame_sink(recorder());
    ASSERT_EQ(device_error([&] { dev.open("Video.avi"); }), "(kein Fehler)");
    // Whole milliseconds, so fps must divide 1000: 10 a second gives 100 ms and 2600 in all, 25 a
    // second gives 40 ms and 1040.
    const Millis frame_ms = 1000 / r.fps, length = Millis(colours.size()) * frame_ms;
    EXPECT_EQ(dev.length(), length);
    EXPECT_EQ(dev.video_width(), r.width);
    EXPECT_EQ(dev.video_height(), r.height);
    // The end position would index one past the last colour (2600 / 100 = 26), hence the clamp to
    // 25.
    const auto expected = [&](Millis pos) { return colours[size_t(std::min(pos / frame_ms, Millis(colours.size()) - 1))]; };

    dev.play();
    advance_to(length + 200, 5);
    EXPECT_EQ(dev.position(), length);
    ASSERT_EQ(shown_.size(), colours.size());
    for (size_t i = 0; i < shown_.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown_[i].t, Millis(i) * frame_ms);
      EXPECT_TRUE(near_colour(shown_[i].centre, colours[i])) << std::hex << shown_[i].centre;
      EXPECT_EQ(shown_[i].w, r.width);
      EXPECT_EQ(shown_[i].h, r.height);
    }
    // Back and forth across key frames, onto and between them.
    for (Millis pos : {length * 2 / 3, frame_ms / 2, length - 1, length / 2 + frame_ms, 3 * frame_ms, Millis{0}}) {
      SCOPED_TRACE(pos);
      // At 100 ms a picture the seeks go to 1733, 50, 2599, 1400, 300 and 0, which are pictures
      // 17, 0, 25, 14, 3 and 0. Ending on 0 matters: the play below starts from there.
      dev.seek(pos);
      EXPECT_TRUE(near_colour(shown_.back().centre, expected(pos))) << std::hex << shown_.back().centre;
    }
    const Millis start = clock_.now();
    dev.play();
    advance_to(start + length / 2, 5);
    EXPECT_TRUE(near_colour(shown_.back().centre, expected(length / 2)));
    if (r.tone_hz > 0) {
      EXPECT_NEAR(level_at(left(start + 50, start + length / 2), r.tone_hz), 0.5, 0.05);
    } else {
      EXPECT_LT(peak(left(0, start + length / 2)), 1e-6);
    }
  }
}

// A long film opens on its header, its index and its first megabyte, and
// plays pictures and sound from the index to its end.
TEST_F(FilmTest, ALongFilmOpensWithoutReadingItWhole) {
  std::vector<Pixel> colours;
  for (size_t i = 0; i < 1200; ++i) colours.push_back(kColours[i % kColours.size()]);
  const Bytes bytes = avi(FilmRecipe{32, 24, 10, colours, 1000, 22050});
  write_file("long.avi", bytes);
  MediaDevice dev;
  dev.set_frame_sink(recorder());
  // total_read is a running total over all files, so only the difference around open counts.
  const uint64_t before = plat::DataFile::total_read();
  dev.open("long.avi");
  EXPECT_LT(plat::DataFile::total_read() - before, bytes.size() / 2);
  EXPECT_EQ(dev.length(), 120000);
  struct Stretch {
    Millis from, to;
  };
  // Near the middle, and over the end.
  for (const Stretch s : {Stretch{100020, 100420}, Stretch{119620, 120000}}) {
    SCOPED_TRACE(s.from);
    const Millis start = clock_.now();
    // In the second round the film is still playing from the first, so this also seeks during
    // playback.
    dev.seek(s.from);
    dev.play();
    advance_to(start + 600);
    EXPECT_EQ(dev.position(), std::min<Millis>(s.from + 600, 120000));
    ASSERT_FALSE(shown_.empty());
    // The - 1 keeps the end inside the last picture: 120000 gives 119999 / 100 = 1199. The first
    // stretch stops at 100620 and gives 1006.
    EXPECT_TRUE(near_colour(shown_.back().centre, colours[size_t(dev.position() - 1) / 100]));
    EXPECT_NEAR(level_at(left(start + 20, start + (s.to - s.from)), 1000), 0.5, 0.05);
  }
  EXPECT_FALSE(dev.playing());
}

TEST_F(FilmTest, GarbageNeverCrashes) {
  MediaDevice dev;
  write_file("junk.avi", Bytes(5000, 0x5A));
  EXPECT_EQ(device_error([&] { dev.open("junk.avi"); }), "Das Dateiformat von junk.avi wird nicht unterstützt");
  Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  riff.resize(3000, 0x33);
  write_file("riff.avi", riff);
  EXPECT_THROW(dev.open("riff.avi"), EMCIDeviceError);

  // A damaged film may claim hours: keep only the loudest sample of the mix.
  struct PeakSink : AudioSink {
    // n counts frames of kChannels samples each, so the loop covers n * kChannels floats.
    void write(int64_t, const float* d, int64_t n) override {
      for (int64_t i = 0; i < n * kChannels; ++i) loudest = std::max(loudest, std::fabs(d[i]));
    }
    float loudest = 0;
  };
  auto sink = std::make_shared<PeakSink>();
  Mixer::instance().set_sink(sink);
  std::mt19937 rng(11);
  const Bytes& good = film();
  dev.set_frame_sink([](std::shared_ptr<const plat::Pixmap>) {});
  for (int i = 0; i < 150; ++i) {
    Bytes b = good;
    // Damage starts at byte 12, so the signature survives and the bytes get past the format check
    // into the parser. The fixed seed repeats the same films on each run.
    for (int k = 0; k < 8; ++k) b[12 + rng() % (b.size() - 12)] = uint8_t(rng());
    write_file("m.avi", b);
    try {
      dev.open("m.avi");
      dev.play();
      // The step grows with the claimed length: 400 ms uses the minimum of 50, one hour uses
      // 180000, so even a huge claim takes about twenty steps.
      advance_to(clock_.now() + dev.length() + 10, std::max<Millis>(50, dev.length() / 20));
      EXPECT_EQ(dev.position(), dev.length());
    } catch (const EMCIDeviceError&) {
    }
  }
  EXPECT_LE(sink->loudest, 1.0f);
  // Shows that some damaged films did play; if all were refused, the limit above would hold for
  // silence.
  EXPECT_GT(sink->loudest, 0.1f);
}

}  // namespace
