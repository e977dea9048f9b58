// No stop makes a step in the output: whatever ends a sound early (a stop, a
// close, a new sound in its place) fades it out over a few milliseconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/media/device.h"
#include "platform/media/simple_sound.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;

// Largest jump between neighbours x[i - 1] and x[i], with i running from from + 1 up to but not
// including to. A range that reaches past the end of x is cut short, and one without a pair gives
// 0.
float largest_step(const std::vector<float>& x, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from + 1; i < to && i < x.size(); ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
  return m;
}

Bytes melody() {
  // With no tempo event a quarter lasts 500 ms, so the four quarters hold the note for 2 s, well
  // past the stop at 700 ms.
  MidiTrack t;
  t.program(0, 0, 19);  // an organ: it sounds at full level until released
  t.note(0, 0, 60, 110, 4 * 480).end();
  return smf(0, 480, {t});
}

class FadeTest : public MediaTest {};

TEST_F(FadeTest, EveryStopEndsWithoutAStep) {
  struct Case {
    const char* what;
    std::function<void()> start, stop;
    bool silent_after = true;
  };
  std::unique_ptr<MediaDevice> dev;
  auto device = [&](const char* file, const Bytes& b) {
    // file and b are copied into the closure because start runs long after the temporaries passed
    // in are gone; dev stays a reference, so stop reaches the device that start made.
    return [&, file, b] {
      write_file(file, b);
      dev = std::make_unique<MediaDevice>();
      dev->open(file);
      dev->play();
    };
  };
  auto simple = [] {
    snd_play_sound(plat::memory_bytes(tone_wav(440, 2000, 0.9)), 31, "a");
  };
  const Bytes film = avi(FilmRecipe{64, 48, 10, std::vector<plat::Pixel>(30, plat::Pixel(0)), 300, 22050});
  const std::vector<Case> cases = {
      {"simple sound stopped", simple, [] { snd_play_sound(nullptr, SND_MEMORY); }},
      {"simple sound replaced",
       simple,
       [] { snd_play_sound(plat::memory_bytes(tone_wav(440, 200, 0.0)), 7, "b"); }},
      {"wave device stopped", device("s.wav", tone_wav(440, 2000, 0.9)), [&] { dev->stop(); }},
      {"wave device closed", device("s.wav", tone_wav(440, 2000, 0.9)), [&] { dev->close(); }},
      {"wave device rewound", device("s.wav", tone_wav(440, 2000, 0.9)), [&] { dev->rewind(); }},
      {"melody stopped", device("m.mid", melody()), [&] { dev->stop(); }, false},  // its notes die away
      {"melody closed", device("m.mid", melody()), [&] { dev->close(); }},
      {"film stopped", device("f.avi", film), [&] { dev->stop(); }},
      {"film closed", device("f.avi", film), [&] { dev->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarting the fixture by hand sets the clock back, so 700 means the same moment in each
    // case.
    TearDown();
    SetUp();
    c.start();
    advance_to(700);
    c.stop();
    advance_to(1000);
    const std::vector<float> x = left(0, 1000);
    const size_t stop = size_t(frame_at(700));
    const float own = largest_step(x, size_t(frame_at(300)), stop);
    ASSERT_GT(own, 0.01f);  // it sounded
    // Beginning at stop - 1 makes the pair astride the stop the first one compared. The sound's
    // own steepest step, plus 5 %, is the limit, so a cut from a high sample straight to zero
    // fails.
    EXPECT_LE(largest_step(x, stop - 1, stop + size_t(frame_at(50))), own * 1.05f);
    if (c.silent_after) {
      EXPECT_LT(peak(left(800, 1000)), 1e-3);  // and it is gone
    }
    dev.reset();
  }
}

}  // namespace
