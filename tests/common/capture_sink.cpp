/*
 * Stores the mix in one interleaved buffer whose origin is the first frame written, and cuts
 * single channels out by clock time.
 */
#include "tests/common/capture_sink.h"

#include <algorithm>

namespace plat::media {

void CaptureSink::write(int64_t frame, const float* data, int64_t frames) {
  if (frames <= 0) return;
  if (first_ < 0) first_ = frame;
  const int64_t at = frame - first_;
  if (at < 0) return;  // never happens: writes come in rising order
  const size_t end = size_t(at + frames) * kChannels;
  // A block starting past the end leaves zeros between; one that overlaps overwrites.
  if (samples_.size() < end) samples_.resize(end, 0.0f);
  std::copy(data, data + frames * kChannels, samples_.begin() + at * kChannels);
}

std::vector<float> CaptureSink::channel(int ch, Millis from, Millis to) const {
  const int64_t a = frame_at(from), b = frame_at(to);
  // A reversed span gives an empty result, not a negative length turned huge by size_t.
  std::vector<float> out(size_t(std::max<int64_t>(0, b - a)), 0.0f);
  for (int64_t f = a; f < b; ++f) {
    const int64_t i = f - first_;
    if (first_ >= 0 && i >= 0 && i < frames()) out[size_t(f - a)] = samples_[size_t(i * kChannels + ch)];
  }
  return out;
}

}  // namespace plat::media
