/*
 * Checks how TWavePlayer instances use the one sound channel they have in common. The tests with
 * sound write a generated tone, load it, start it and move the driver's clock by hand, then look
 * at the captured samples or at the log of sound events. Active() tells how a player's own last
 * call went, not whether anything sounds, so the state of the channel is asked for separately with
 * simple_sound_playing(). The later tests cover who owns the bytes while a sound plays, and how
 * they are stored in a form's definition.
 */
#include "controls/WavePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "controls/registry.h"
#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "platform/media/simple_sound.h"
#include "tests/common/media_files.h"
#include "tests/common/test_forms.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;

class WavePlayerTest : public testkit::ToolkitTest {
 protected:
  void SetUp() override {
    RegisterGameControls();
    capture_ = fresh_sound();
  }
  void TearDown() override { end_sound(); }
  Millis now() const { return driver.now(); }
  // Samples of channel 0 between two clock times. The tests advance the clock at least to the end
  // of the span before they read it.
  std::vector<float> left(Millis from, Millis to) const { return capture_->channel(0, from, to); }
  // Counts over the whole log, so figures within one test add up until clear_audio_log() is
  // called.
  int count(const std::string& kind) const {
    const auto& log = audio_log();
    return int(std::count_if(log.begin(), log.end(), [&](const AudioEvent& e) { return e.kind == kind; }));
  }

  WorkDir dir_;
  std::shared_ptr<CaptureSink> capture_;
};

TEST_F(WavePlayerTest, FlagsFollowTheSwitches) {
  struct Row {
    bool loop, wait, stop_others;
    unsigned flags;
  };
  // With no switch set the value is 23. Loop adds 8, WaitToStop takes away 1 and StopOthers takes
  // away 16, each independently of the others: all three give 23 + 8 - 1 - 16 = 14.
  const Row table[] = {{false, false, false, 23}, {false, false, true, 7}, {false, true, false, 22},
                       {false, true, true, 6},    {true, false, false, 31}, {true, false, true, 15},
                       {true, true, false, 30},   {true, true, true, 14}};
  TWavePlayer p(nullptr);
  // One player serves all rows, so Flags() must follow the current switches and keep nothing from
  // the row before.
  for (const Row& r : table) {
    p.Loop = r.loop;
    p.WaitToStop = r.wait;
    p.StopOthers = r.stop_others;
    EXPECT_EQ(p.Flags(), r.flags);
  }
}

TEST_F(WavePlayerTest, ASecondPlayFailsWhileTheFirstSoundsUnlessItStopsOthers) {
  write_file("kugel.wav", tone_wav(600, 800));
  TWavePlayer p(nullptr);
  p.LoadFromFile("kugel.wav");
  p.Play();
  EXPECT_TRUE(p.Active());
  driver.advance(300);
  p.Play();
  EXPECT_FALSE(p.Active());  // refused, though its first sound goes on
  // The clock is now at 900 ms, past the end of the 800 ms tone, so the next Play finds the
  // channel free.
  driver.advance(600);
  EXPECT_GT(level_at(left(300, 800), 600), 0.4);
  EXPECT_EQ(count("sound-start"), 1);

  p.StopOthers = true;
  p.Play();
  EXPECT_TRUE(p.Active());
  driver.advance(100);
  p.Play();  // starts afresh
  EXPECT_TRUE(p.Active());
  // The one stop is the restart cutting off the second sound; the first ran out by itself and
  // logged none. The starts are the first Play and the two after StopOthers was set, as the
  // refused Play logs nothing.
  EXPECT_EQ(count("sound-stop"), 1);
  EXPECT_EQ(count("sound-start"), 3);
}

TEST_F(WavePlayerTest, StopOnAnyPlayerEndsTheOneSound) {
  write_file("a.wav", tone_wav(500, 1000));
  write_file("b.wav", tone_wav(900, 1000));
  TWavePlayer a(nullptr), b(nullptr);
  a.LoadFromFile("a.wav");
  b.LoadFromFile("b.wav");
  b.Play();
  driver.advance(200);
  a.Stop();
  EXPECT_TRUE(b.Active());  // only records its own last call
  EXPECT_FALSE(simple_sound_playing());
  driver.advance(300);
  // Silence is expected only from kFadeMs after the Stop at 200 ms, since the sound fades out
  // instead of breaking off.
  EXPECT_LT(peak(left(200 + kFadeMs, 500)), 1e-6);
  // Stop with nothing playing changes only Active.
  clear_audio_log();
  b.Stop();
  EXPECT_FALSE(b.Active());
  EXPECT_TRUE(audio_log().empty());
}

TEST_F(WavePlayerTest, LoadingOrClearingAPlayerThatHoldsASoundStopsTheChannel) {
  write_file("hut.wav", tone_wav(400, 2000));
  write_file("vogel.wav", tone_wav(1200, 2000));
  TWavePlayer hut(nullptr), empty(nullptr);
  hut.LoadFromFile("hut.wav");
  hut.Loop = true;
  hut.Play();
  driver.advance(100);
  empty.Clear();  // an empty player is left alone
  EXPECT_TRUE(simple_sound_playing());
  hut.LoadFromFile("vogel.wav");  // stops first, then replaces
  EXPECT_FALSE(simple_sound_playing());
  hut.Play();
  driver.advance(500);
  // The second tone starts at 100 ms. Measuring from 150 ms leaves 50 ms for the rest of the first
  // one to die away, so any 400 Hz found here would mean that the old sound still plays.
  EXPECT_GT(level_at(left(150, 500), 1200), 0.4);
  EXPECT_LT(level_at(left(150, 500), 400), 0.01);
  hut.Clear();
  EXPECT_FALSE(simple_sound_playing());
  EXPECT_EQ(hut.Sound()->Size(), 0);
}

TEST_F(WavePlayerTest, EmptyPlayerAndMissingFile) {
  TWavePlayer p(nullptr);
  // Without a loaded sound the request is dropped: Active stays false and nothing reaches the log.
  p.SetActive(true);
  EXPECT_FALSE(p.Active());
  EXPECT_TRUE(audio_log().empty());
  write_file("x.wav", tone_wav(700, 500));
  p.LoadFromFile("x.wav");
  p.Play();
  try {
    p.LoadFromFile("fehlt.wav");
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Datei fehlt.wav kann nicht geöffnet werden");
  }
  // A failed load does not bring the previous sound back. The player is left empty, so the Play
  // below has nothing to start.
  EXPECT_EQ(p.Sound()->Size(), 0);
  EXPECT_FALSE(simple_sound_playing());  // Clear ran before the error
  p.Play();
  EXPECT_FALSE(simple_sound_playing());
}

TEST_F(WavePlayerTest, WaitToStopReturnsAtTheEndAndLoopWithItPlaysOnce) {
  write_file("s.wav", tone_wav(800, 300));
  TWavePlayer p(nullptr);
  p.LoadFromFile("s.wav");
  p.WaitToStop = true;
  p.Loop = true;
  p.StopOthers = true;  // flags 14
  const Millis start = now();
  p.Play();
  EXPECT_TRUE(p.Active());
  // Play itself lets the clock run for the 300 ms of the tone before it returns. With Loop
  // honoured it would have no end to wait for.
  EXPECT_EQ(now(), start + 300);
  EXPECT_FALSE(simple_sound_playing());
}

// The channel plays its own copy: the player's stream may change under it.
TEST_F(WavePlayerTest, ChangingTheStreamWhileItPlaysIsSafe) {
  write_file("l.wav", tone_wav(1000, 400));
  TWavePlayer p(nullptr);
  p.LoadFromFile("l.wav");
  p.Loop = true;
  p.Play();
  p.Sound()->Clear();
  p.Sound()->SetSize(1 << 20);  // moves the memory
  driver.advance(1000);
  // The tone lasts 400 ms, so this span lies wholly in repeats: the loop too must start again from
  // the original bytes, not from the altered stream.
  EXPECT_GT(level_at(left(500, 1000), 1000), 0.4);
}

// A Play shares the stream's bytes instead of copying them; every way of
// changing the stream afterwards, even through a pointer taken before the
// Play, leaves the sound that plays untouched.
TEST_F(WavePlayerTest, APlaySharesTheBytesAndNoLaterChangeReachesTheSound) {
  write_file("l.wav", tone_wav(1000, 400));
  struct Change {
    const char* what;
    std::function<void(TMemoryStream&, uint8_t* taken_before)> change;
  };
  const Change changes[] = {
      {"Write over the samples",
       [](TMemoryStream& m, uint8_t*) {
         // Writing from offset 44 up to the old end keeps the header and the size, so only the
         // samples turn to zeros.
         const std::vector<uint8_t> zeros(size_t(m.Size()) - 44, 0);
         m.SetPosition(44);
         m.Write(zeros.data(), int64_t(zeros.size()));
       }},
      {"zeros through Memory()", [](TMemoryStream& m, uint8_t*) { std::fill_n(m.Memory() + 44, m.Size() - 44, 0); }},
      {"zeros through a pointer taken before the Play",
       [](TMemoryStream& m, uint8_t* before) { std::fill_n(before + 44, m.Size() - 44, 0); }},
      {"SetSize", [](TMemoryStream& m, uint8_t*) { m.SetSize(10); }},
      {"Clear", [](TMemoryStream& m, uint8_t*) { m.Clear(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    TWavePlayer p(nullptr);
    p.LoadFromFile("l.wav");
    // The label picks the case: only the one with "before" in its text takes the pointer ahead of
    // Play. Rewording a label can therefore change what is tested.
    uint8_t* before = std::string(c.what).find("before") != std::string::npos ? p.Sound()->Memory() : nullptr;
    // A copy, not a reference, because it is compared with the stream after the change.
    const std::vector<uint8_t> file = p.Sound()->Bytes();
    if (!before) {
      // Nothing was handed out: the sound gets the stream's own bytes.
      const auto shared = p.Sound()->Share();
      const auto* memory = dynamic_cast<const plat::MemoryBytes*>(shared.get());
      ASSERT_NE(memory, nullptr);
      // Compares addresses, not contents: equal bytes in another vector would mean that a copy was
      // made.
      EXPECT_EQ(&memory->bytes(), &p.Sound()->Bytes());
    }
    p.Loop = true;
    const Millis t0 = now();
    p.Play();
    c.change(*p.Sound(), before);
    driver.advance(600);
    // The clock runs on from case to case, hence times relative to t0. The 500 ms measured are
    // longer than the 400 ms tone and so take in a restart of the loop.
    EXPECT_GT(level_at(left(t0 + 100, t0 + 600), 1000), 0.4);
    p.Stop();
    // The next Play takes the stream as it is now.
    if (p.Sound()->Size() == int64_t(file.size())) {
      EXPECT_NE(p.Sound()->Bytes(), file);
    }
  }
}

TEST_F(WavePlayerTest, DataTravelsInTheDefinition) {
  const Bytes file = tone_wav(1500, 200);
  write_file("c.wav", file);
  auto* form = testkit::MakeForm("TSoundRoom",
                                 "object SoundRoom: TSoundRoom\n  object s: TWavePlayer\n    Loop = True\n  end\nend\n");
  auto* s = dynamic_cast<TWavePlayer*>(form->FindComponent("s"));
  ASSERT_NE(s, nullptr);
  const std::string empty_text = TWriter::WriteRootComponent(form);
  EXPECT_EQ(empty_text.find("Data"), std::string::npos);  // nothing to store
  s->LoadFromFile("c.wav");
  const std::string text = TWriter::WriteRootComponent(form);
  EXPECT_NE(text.find("Data"), std::string::npos);
  EXPECT_EQ(text.find("Active"), std::string::npos);
  // With the file gone, the second form can get the sound only from the definition text.
  std::filesystem::remove("c.wav");

  auto* copy = testkit::MakeForm("TSoundRoom", text);
  auto* s2 = dynamic_cast<TWavePlayer*>(copy->FindComponent("s"));
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->Sound()->Bytes(), file);
  EXPECT_TRUE(s2->Loop);
  s2->Play();
  EXPECT_TRUE(s2->Active());
  driver.advance(500);
  EXPECT_GT(level_at(left(250, 450), 1500), 0.4);  // looped past its 200 ms
}

}  // namespace
