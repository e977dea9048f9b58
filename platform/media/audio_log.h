#pragma once
// What the sound side did and when: the record tests read.
#include <string>
#include <vector>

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

const std::vector<AudioEvent>& audio_log();
void clear_audio_log();
void log_audio(Millis t, std::string kind, std::string file);

}  // namespace plat::media
