#pragma once
// WAV images decoded to the mixer's format, and the voice that plays them.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/media/audio.h"

namespace plat::media {

// Interleaved stereo float at kRate.
struct Pcm {
  std::vector<float> samples;
  int64_t frames() const { return int64_t(samples.size()) / kChannels; }
};

// Nothing when the bytes are no WAV that SDL's loader can play, or when the
// sound would last longer than kMaxDecodedFrames (then *too_long is set). A
// header-only WAV gives zero frames; a truncated one what it holds.
std::optional<Pcm> decode_wave(std::span<const uint8_t> bytes, bool* too_long = nullptr);

// Plays a shared Pcm from a frame on, once or over and over, until stopped.
class PcmVoice : public Voice {
 public:
  PcmVoice(std::shared_ptr<const Pcm> pcm, int64_t from, bool loop)
      : pcm_(std::move(pcm)), pos_(from), loop_(loop) {}
  bool render(float* out, int frames) override;
  void stop() { stopped_ = true; }

 private:
  std::shared_ptr<const Pcm> pcm_;
  int64_t pos_;
  bool loop_;
  bool stopped_ = false;
};

}  // namespace plat::media
