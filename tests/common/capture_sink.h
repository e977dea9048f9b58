#pragma once
// The tests' output: keeps the whole mix in memory.
#include <cstdint>
#include <vector>

#include "platform/media/audio.h"

namespace plat::media {

class CaptureSink : public AudioSink {
 public:
  void write(int64_t frame, const float* data, int64_t frames) override;
  // Interleaved samples from first_frame() on, gaps filled with silence.
  const std::vector<float>& samples() const { return samples_; }
  int64_t first_frame() const { return first_; }
  int64_t frames() const { return int64_t(samples_.size()) / kChannels; }
  // Left or right channel over the clock span [from, to), silence where
  // nothing was written.
  std::vector<float> channel(int ch, Millis from, Millis to) const;

 private:
  std::vector<float> samples_;
  int64_t first_ = -1;
};

}  // namespace plat::media
