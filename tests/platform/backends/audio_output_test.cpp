/*
 * Checks that media still runs when the SDL audio output cannot be opened: the mixer gets a null
 * sink, yet position and end event follow the test clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/sdl/sdl_backend.h"
#include "tests/common/audio_log.h"
#include "platform/media/device.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;

class AudioOutputTest : public MediaTest {};

TEST_F(AudioOutputTest, WithoutASoundCardTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto sink = plat::sdl::open_audio_output();
  // Removed at once so that later tests in this process do not inherit the bad driver.
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(sink, nullptr);
  Mixer::instance().set_sink(sink);
  write_file("s.wav", tone_wav(500, 600));
  MediaDevice dev;
  dev.open("s.wav");
  dev.play();
  advance_to(250);
  EXPECT_EQ(dev.position(), 250);
  advance_to(900);
  EXPECT_EQ(dev.position(), 600);
  EXPECT_EQ(audio_log().back(), (AudioEvent{600, "end", "s.wav"}));
}

}  // namespace
