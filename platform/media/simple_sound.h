#pragma once
// The process's one simple-sound channel, after sndPlaySound: a WAV image in
// memory, one sound at a time, a null image stops whatever plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/datafile.h"

namespace plat::media {

constexpr unsigned SND_ASYNC = 1;      // return at once; without it the call returns at the end
constexpr unsigned SND_NODEFAULT = 2;  // we have no default sound, so this changes nothing
constexpr unsigned SND_MEMORY = 4;     // the image is a WAV file in memory (required)
constexpr unsigned SND_LOOP = 8;       // over and over until stopped (only with SND_ASYNC)
constexpr unsigned SND_NOSTOP = 16;    // fail while any simple sound still plays

// A WAV file, read as it plays, or an image in memory.
using SoundImage = std::shared_ptr<const plat::ByteSource>;

// 1 when the sound started (or, synchronously, has played), 0 when refused:
// busy under SND_NOSTOP, no SND_MEMORY, or no playable WAV. A refused call
// changes nothing. A null image stops the sound and returns 1. The channel
// holds `image` while it plays. `name` only labels the audio log.
//
// Without SND_ASYNC the call returns when the sound has ended, keeping the
// other pumps (films) running meanwhile; under a virtual clock it sets the
// clock to the sound's end. SND_LOOP without SND_ASYNC plays once: a
// synchronous endless loop would hang the program.
int snd_play_sound(SoundImage image, unsigned flags, const std::string& name = {});

// Whether a simple sound plays at the clock's now.
bool simple_sound_playing();

}  // namespace plat::media
