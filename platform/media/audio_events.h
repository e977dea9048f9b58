#pragma once
// What the sound side does and when, told to whoever listens: nobody in the
// game, a recording log in the tests.
#include <string>

#include "platform/core/clock.h"

namespace plat::media {

// kind: simple-sound channel "sound-start", "sound-stop", "sound-end",
// "sound-refused" (busy under SND_NOSTOP), "sound-invalid" (no playable WAV);
// media devices "open", "play", "stop", "seek", "end", "close".
struct AudioEvent {
  Millis t;
  std::string kind;
  std::string file;
  bool operator==(const AudioEvent&) const = default;
};

class AudioObserver {
 public:
  virtual ~AudioObserver() = default;
  virtual void Heard(const AudioEvent& e) = 0;
};

// nullptr: nobody listens.
void set_audio_observer(AudioObserver* o);
// Tells the observer, if one listens.
void tell_audio(Millis t, std::string kind, std::string file);

}  // namespace plat::media
