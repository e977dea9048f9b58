#include "platform/media/wave.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace plat::media {
namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// SDL reserves a chunk's declared size before it reads: a file of a hundred
// bytes could claim four gigabytes. Chunks are cut to what the file holds.
std::vector<uint8_t> clip_chunks(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> b(bytes.begin(), bytes.end());
  if (b.size() < 12) return b;
  put_le32(&b[4], std::min<uint32_t>(le32(&b[4]), uint32_t(b.size() - 8)));
  for (size_t at = 12; at + 8 <= b.size();) {
    const size_t left = b.size() - at - 8;
    const uint32_t size = std::min<uint32_t>(le32(&b[at + 4]), uint32_t(left));
    put_le32(&b[at + 4], size);
    at += 8 + size + (size & 1);
  }
  return b;
}

}  // namespace

std::optional<Pcm> decode_wave(std::span<const uint8_t> original, bool* too_long) {
  if (too_long) *too_long = false;
  if (original.empty() || original.size() > size_t(INT_MAX)) return std::nullopt;
  const std::vector<uint8_t> bytes = clip_chunks(original);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_AudioSpec setup{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &setup, &buf, &len)) return std::nullopt;
  std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buf, [](Uint8* p) { SDL_FreeWAV(p); });

  // A damaged header's rate of a few hertz would turn kilobytes into hours
  // of sound at ours: such a file is no playable WAV.
  if (setup.freq < 1000 || setup.freq > 384000) return std::nullopt;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, setup.format, setup.channels, setup.freq, AUDIO_F32SYS, kChannels, kRate) < 0)
    return std::nullopt;
  // Whole frames only; a truncated file may end inside one.
  const Uint32 frame_bytes = Uint32(SDL_AUDIO_BITSIZE(setup.format) / 8) * setup.channels;
  if (frame_bytes == 0) return std::nullopt;
  len -= len % frame_bytes;
  Pcm pcm;
  if (len == 0) return pcm;
  // Decoded whole, a long or low-rate sound grows many times over (8-bit mono
  // at 1 kHz by 350): refused before anything is allocated.
  if (uint64_t(len / frame_bytes) * uint64_t(kRate) / uint64_t(setup.freq) > uint64_t(kMaxDecodedFrames)) {
    if (too_long) *too_long = true;
    return std::nullopt;
  }
  if (uint64_t(len) * uint64_t(cvt.len_mult) > uint64_t(INT_MAX)) return std::nullopt;
  std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult));
  std::memcpy(work.data(), buf, len);
  cvt.buf = work.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
  const int out_len = cvt.needed ? cvt.len_cvt : int(len);
  const size_t n = size_t(out_len) / (sizeof(float) * kChannels) * kChannels;
  pcm.samples.resize(n);
  if (n > 0) std::memcpy(pcm.samples.data(), work.data(), n * sizeof(float));
  return pcm;
}

bool PcmVoice::render(float* out, int frames) {
  if (stopped_) return false;
  const int64_t total = pcm_->frames();
  int done = 0;
  while (done < frames) {
    if (pos_ >= total) {
      if (!loop_ || total == 0) return false;
      pos_ = 0;
    }
    const int n = int(std::min<int64_t>(frames - done, total - pos_));
    std::copy_n(pcm_->samples.begin() + pos_ * kChannels, size_t(n) * kChannels, out + size_t(done) * kChannels);
    pos_ += n;
    done += n;
  }
  return loop_ || pos_ < total;
}

}  // namespace plat::media
