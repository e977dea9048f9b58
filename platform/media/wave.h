#pragma once
// WAV images streamed into the mixer: checked at once, decoded and converted
// to the mixer's rate block by block as the mixer renders.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/datafile.h"
#include "platform/media/audio.h"

struct soxr;

namespace plat::media {

// A WAV's bytes: a file read as it plays, or an image in memory.
using WaveImage = std::shared_ptr<const plat::ByteSource>;

// Why a WAV is not played.
enum class WaveRefusal { None, Damaged, Unsupported, TooLarge };

// Compressed and odd WAVs are decoded whole; one larger than this is refused
// unread (three minutes of the largest of them stay well below it).
constexpr uint64_t kMaxWholeWaveBytes = uint64_t(64) << 20;

// A playable WAV: its format as SDL's loader reads it, and its samples,
// either read from the image as they play (plain PCM and float) or decoded once.
class WaveSource {
 public:
  // Nothing when the bytes are no WAV that SDL's loader can play (*why says
  // whether damaged or of a format we do not play), or when the sound lasts
  // longer than the game plays or is too large to decode (TooLarge). A
  // header-only WAV gives zero frames; a truncated one what it holds.
  static std::shared_ptr<const WaveSource> open(WaveImage image, WaveRefusal* why = nullptr);

  int rate() const { return rate_; }
  int64_t source_frames() const { return frames_; }
  // Its length at the mixer's rate.
  int64_t frames() const { return (frames_ * kRate + rate_ - 1) / rate_; }
  // The channels a frame that read() gives has: a plain mono file's one, else two.
  int channels() const { return image_ ? channels_ : kChannels; }
  // Float frames [from, from + n) at the source's rate, channels() samples each.
  void read(int64_t from, int n, float* out) const;

 private:
  WaveImage image_;             // plain PCM is read from here
  std::vector<float> decoded_;  // anything else: stereo float at the source's rate
  size_t data_ = 0;             // where the samples start in the image
  int64_t frames_ = 0;
  int rate_ = kRate, channels_ = 2, bytes_ = 0;
  bool is_float_ = false;
};

// Plays a WaveSource from a frame (at the mixer's rate) on, once or over and
// over; a source at another rate goes through a streaming resampler.
class WaveVoice : public Voice {
 public:
  WaveVoice(std::shared_ptr<const WaveSource> source, int64_t from, bool loop);
  ~WaveVoice() override;
  WaveVoice(const WaveVoice&) = delete;
  WaveVoice& operator=(const WaveVoice&) = delete;
  bool render(float* out, int frames) override;

 private:
  bool fill();  // the next block of source frames; false at the end

  std::shared_ptr<const WaveSource> src_;
  soxr* soxr_ = nullptr;
  std::vector<float> in_;
  std::vector<float> mono_;  // a mono sound's resampled frames, before they are made stereo
  size_t in_at_ = 0, in_len_ = 0;  // frames of in_ not yet taken
  int64_t src_pos_ = 0, pos_ = 0;
  bool loop_, flushing_ = false;
};

// Interleaved stereo float at kRate, the whole sound at once (tests, fuzzing).
struct Pcm {
  std::vector<float> samples;
  int64_t frames() const { return int64_t(samples.size()) / kChannels; }
};
std::optional<Pcm> decode_wave(std::span<const uint8_t> bytes, WaveRefusal* why = nullptr);

}  // namespace plat::media
