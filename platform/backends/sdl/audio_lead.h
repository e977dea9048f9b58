#pragma once
// How much silence goes ahead of the mix when SDL's queue has run dry: one
// device buffer, so a click is heard within about two; more on a machine too
// busy to keep that, and back again once it has kept it for a while, so one
// busy moment does not delay every later sound.
#include <algorithm>
#include <cstdint>

#include "platform/media/audio.h"

namespace plat::sdl {

class AudioLead {
 public:
  static constexpr int kDeviceFrames = 512;
  static constexpr int kMaxFrames = 8 * kDeviceFrames;
  // A lead kept this long without running dry is halved.
  static constexpr uint64_t kRelaxMs = 10000;

  // A write at `now_ms` to a queue that is `dry` or not: the frames of
  // silence to queue before the mix.
  int on_write(uint64_t now_ms, bool dry) {
    int pad = 0;
    if (dry) {
      // Dry soon after the last write: the loop came late, so keep more lead.
      // Dry after a silence is only a sound starting.
      if (fed_ && now_ms - last_write_ < 4 * uint64_t(media::Mixer::kFeedInterval)) {
        frames_ = std::min(2 * frames_, kMaxFrames);
        since_ = now_ms;
      }
      pad = frames_;
    } else if (frames_ > kDeviceFrames && now_ms - since_ >= kRelaxMs) {
      frames_ /= 2;
      since_ = now_ms;
    }
    fed_ = true;
    last_write_ = now_ms;
    return pad;
  }
  int frames() const { return frames_; }

 private:
  int frames_ = kDeviceFrames;
  bool fed_ = false;
  uint64_t last_write_ = 0, since_ = 0;
};

}  // namespace plat::sdl
