#include "platform/media/wave.h"

#include <SDL.h>
#include <soxr.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace plat::media {
namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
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

// The first format and data chunks, as SDL's loader finds them, from the
// chunk headers alone: a long sound is not read to find its samples.
struct Chunks {
  uint64_t fmt = 0, fmt_len = 0, data = 0, data_len = 0;
};
constexpr int kMaxChunks = 4096;  // before the samples; real files have a handful
Chunks chunks_of(const plat::ByteSource& b) {
  Chunks c;
  uint8_t h[12];
  if (b.read(0, h, 12) < 12 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return c;
  const uint64_t end = b.size();
  int steps = 0;
  for (uint64_t at = 12; at + 8 <= end && steps < kMaxChunks; ++steps) {
    if (b.read(at, h, 8) < 8) break;
    const uint64_t size = std::min<uint64_t>(le32(h + 4), end - at - 8);
    if (std::memcmp(h, "fmt ", 4) == 0 && c.fmt == 0) {
      c.fmt = at + 8;
      c.fmt_len = size;
    } else if (std::memcmp(h, "data", 4) == 0) {
      c.data = at + 8;
      c.data_len = size;
      break;
    }
    at += 8 + size + (size & 1);
  }
  return c;
}

// Whether SDL's loader decodes this format tag at this depth: any other is
// a format we do not play, not a damaged file.
bool known_format(std::span<const uint8_t> fmt) {
  if (fmt.size() < 16) return true;  // too short to tell: damaged
  int tag = le16(&fmt[0]);
  const int bits = le16(&fmt[14]);
  if (tag == 0xFFFE && fmt.size() >= 26) tag = le16(&fmt[24]);  // the extensible header's sub-format
  switch (tag) {
    case 1: return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case 3: return bits == 32;
    case 2: case 6: case 7: case 0x11: return true;
    default: return false;
  }
}

struct Loaded {
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  ~Loaded() { SDL_FreeWAV(buf); }
};

bool load(std::span<const uint8_t> original, Loaded& out) {
  const std::vector<uint8_t> bytes = clip_chunks(original);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &out.spec, &out.buf, &out.len)) return false;
  // A damaged header's rate of a few hertz would turn kilobytes into hours
  // of sound at ours: such a file is no playable WAV.
  return out.spec.freq >= 1000 && out.spec.freq <= 384000 && SDL_AUDIO_BITSIZE(out.spec.format) >= 8 &&
         out.spec.channels > 0;
}

bool plain(SDL_AudioFormat f) { return f == AUDIO_U8 || f == AUDIO_S16LSB || f == AUDIO_S32LSB || f == AUDIO_F32LSB; }

constexpr size_t kProbeBytes = 4096;  // enough samples for SDL to judge the format by
constexpr uint64_t kMaxHeaderBytes = 1 << 20;  // what may come before the samples
constexpr int kBlock = 2048;          // source frames read at a time

}  // namespace

std::shared_ptr<const WaveSource> WaveSource::open(WaveImage image, WaveRefusal* why) {
  auto refuse = [&](WaveRefusal r) -> std::shared_ptr<const WaveSource> {
    if (why) *why = r;
    return nullptr;
  };
  if (why) *why = WaveRefusal::None;
  if (!image || image->size() == 0) return refuse(WaveRefusal::Damaged);
  auto src = std::shared_ptr<WaveSource>(new WaveSource);
  const Chunks c = chunks_of(*image);
  // SDL judges a short prefix; plain samples are then read from the image
  // as they are played, so a long sound costs nothing before it sounds.
  if (c.data > 0 && c.fmt > 0 && c.fmt_len >= 16 && c.data <= kMaxHeaderBytes) {
    Loaded probe;
    const uint64_t probe_len = std::min<uint64_t>(c.data_len, kProbeBytes);
    const std::vector<uint8_t> head = image->read_range(0, size_t(c.data + probe_len));
    if (head.size() == c.data + probe_len && load(head, probe)) {
      const int tag = le16(&head[c.fmt]), bits = le16(&head[c.fmt + 14]);
      const int sdl_bits = SDL_AUDIO_BITSIZE(probe.spec.format);
      // 24-bit samples come out of SDL as 32-bit ones.
      const bool packed = tag == 1 && bits == 24 && probe.spec.format == AUDIO_S32LSB;
      const uint64_t frame = uint64_t(bits / 8) * probe.spec.channels;
      if (plain(probe.spec.format) && (tag == 1 || tag == 3) && (bits == sdl_bits || packed) &&
          probe.spec.channels <= 2 && frame > 0 &&
          probe.len == probe_len / frame * uint64_t(sdl_bits / 8) * probe.spec.channels) {
        src->image_ = std::move(image);
        src->data_ = c.data;
        src->rate_ = probe.spec.freq;
        src->channels_ = probe.spec.channels;
        src->bytes_ = bits / 8;
        src->is_float_ = SDL_AUDIO_ISFLOAT(probe.spec.format);
        src->frames_ = int64_t(c.data_len / frame);
        if (src->frames_ * 1000 / src->rate_ > kMaxMediaLength) return refuse(WaveRefusal::TooLarge);
        return src;
      }
    }
  }
  // Compressed, odd or many-channel formats: SDL decodes the whole once,
  // to stereo float at the source's own rate; a file too large for that is
  // not read at all.
  if (image->size() > kMaxWholeWaveBytes) return refuse(WaveRefusal::TooLarge);
  std::vector<uint8_t> copy;
  const auto* memory = dynamic_cast<const plat::MemoryBytes*>(image.get());
  if (!memory) copy = image->read_range(0, size_t(image->size()));
  const std::span<const uint8_t> b = memory ? std::span<const uint8_t>(memory->bytes()) : copy;
  Loaded wav;
  if (!load(b, wav)) {
    const bool known = c.fmt == 0 || c.fmt + 16 > b.size() || known_format(b.subspan(size_t(c.fmt), size_t(std::min<uint64_t>(c.fmt_len, b.size() - c.fmt))));
    return refuse(known ? WaveRefusal::Damaged : WaveRefusal::Unsupported);
  }
  const Uint32 frame_bytes = Uint32(SDL_AUDIO_BITSIZE(wav.spec.format) / 8) * wav.spec.channels;
  const Uint32 len = wav.len - wav.len % frame_bytes;  // a truncated file may end inside a frame
  src->rate_ = wav.spec.freq;
  if (len == 0) return src;
  // Decoded whole, a long or low-rate sound grows many times over: refused
  // before anything is allocated.
  if (uint64_t(len / frame_bytes) * uint64_t(kRate) / uint64_t(wav.spec.freq) > uint64_t(kMaxDecodedFrames))
    return refuse(WaveRefusal::TooLarge);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.spec.format, wav.spec.channels, wav.spec.freq, AUDIO_F32SYS, kChannels,
                        wav.spec.freq) < 0 ||
      uint64_t(len) * uint64_t(cvt.len_mult) > uint64_t(INT_MAX))
    return refuse(WaveRefusal::Unsupported);
  std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult));
  std::memcpy(work.data(), wav.buf, len);
  cvt.buf = work.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return refuse(WaveRefusal::Unsupported);
  const size_t n = size_t(cvt.needed ? cvt.len_cvt : int(len)) / (sizeof(float) * kChannels) * kChannels;
  src->decoded_.resize(n);
  if (n > 0) std::memcpy(src->decoded_.data(), work.data(), n * sizeof(float));
  src->frames_ = int64_t(n / kChannels);
  return src;
}

void WaveSource::read(int64_t from, int n, float* out) const {
  if (!image_) {
    std::copy_n(decoded_.begin() + from * kChannels, size_t(n) * kChannels, out);
    return;
  }
  const size_t frame = size_t(bytes_ * channels_);
  uint8_t raw[kBlock * 4 * 2];
  for (int done = 0; done < n;) {
    const int step = std::min(n - done, kBlock);
    const size_t want = size_t(step) * frame;
    // A file cut short since it was opened plays silence where it ends.
    const size_t got = image_->read(data_ + uint64_t(from + done) * frame, raw, want);
    std::memset(raw + got, bytes_ == 1 ? 0x80 : 0, want - got);
    const uint8_t* p = raw;
    float* o = out + size_t(done) * size_t(channels_);
    // One loop a format, so that the common ones run without a branch a sample.
    const size_t samples = size_t(step) * size_t(channels_);
    switch (bytes_) {
      case 1:
        for (size_t i = 0; i < samples; ++i) o[i] = float(int(p[i]) - 128) / 128.0f;
        break;
      case 2:
        for (size_t i = 0; i < samples; ++i) o[i] = float(int16_t(le16(p + 2 * i))) / 32768.0f;
        break;
      case 3:
        for (size_t i = 0; i < samples; ++i, p += 3)
          o[i] = float(double(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24)) / 2147483648.0);
        break;
      default:
        for (size_t i = 0; i < samples; ++i, p += 4) {
          const uint32_t u = le32(p);
          if (is_float_) std::memcpy(&o[i], &u, sizeof(float));
          else o[i] = float(double(int32_t(u)) / 2147483648.0);
        }
    }
    done += step;
  }
}

namespace {

// Mono frames made stereo.
void spread_mono(const float* in, size_t frames, float* out) {
  for (size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = in[i];
}

}  // namespace

WaveVoice::WaveVoice(std::shared_ptr<const WaveSource> source, int64_t from, bool loop)
    : src_(std::move(source)), pos_(std::clamp<int64_t>(from, 0, src_->frames())), loop_(loop) {
  src_pos_ = pos_ * src_->rate() / kRate;
}

WaveVoice::~WaveVoice() { soxr_delete(soxr_); }

bool WaveVoice::fill() {
  in_at_ = in_len_ = 0;
  if (src_pos_ >= src_->source_frames()) {
    if (!loop_ || src_->source_frames() == 0) return false;
    src_pos_ = 0;
  }
  const int n = int(std::min<int64_t>(kBlock, src_->source_frames() - src_pos_));
  in_.resize(size_t(kBlock) * size_t(src_->channels()));
  src_->read(src_pos_, n, in_.data());
  src_pos_ += n;
  in_len_ = size_t(n);
  return true;
}

bool WaveVoice::render(float* out, int frames) {
  const int64_t total = src_->frames();
  const bool same_rate = src_->rate() == kRate;
  if (!same_rate && !soxr_) {
    // Made at the first render, not at play: the filter's design takes a while.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t rt = soxr_runtime_spec(1);
    soxr_error_t err = nullptr;
    // A mono sound is resampled as one channel, half the work of two.
    soxr_ = soxr_create(double(src_->rate()), double(kRate), unsigned(src_->channels()), &err, &io, &q, &rt);
    if (err || !soxr_) return false;
  }
  const size_t ch = size_t(src_->channels());
  int done = 0;
  while (done < frames && (loop_ || pos_ < total)) {
    const size_t want = size_t(loop_ ? frames - done : std::min<int64_t>(frames - done, total - pos_));
    float* to = out + size_t(done) * kChannels;
    size_t made = 0;
    if (in_at_ == in_len_ && !flushing_ && !fill()) {
      if (same_rate) break;
      flushing_ = true;  // the resampler gives out what it still holds
    }
    if (same_rate) {
      made = std::min(want, in_len_ - in_at_);
      const float* from = in_.data() + in_at_ * ch;
      if (ch == 1) spread_mono(from, made, to);
      else std::copy_n(from, made * ch, to);
      in_at_ += made;
    } else {
      size_t took = 0;
      const float* from = flushing_ ? nullptr : in_.data() + in_at_ * ch;
      // A mono sound comes out of the resampler a block at a time, however
      // much is asked, and is made stereo after.
      const size_t room = ch == 1 ? std::min<size_t>(want, kBlock) : want;
      if (ch == 1 && mono_.size() < room) mono_.resize(room);
      soxr_process(soxr_, from, in_len_ - in_at_, &took, ch == 1 ? mono_.data() : to, room, &made);
      if (ch == 1) spread_mono(mono_.data(), made, to);
      in_at_ += took;
      if (flushing_ && made == 0) break;  // all out: the rest of the length is silence
    }
    done += int(made);
    pos_ += int64_t(made);
  }
  if (!loop_ && done < frames && pos_ < total) {
    // Short of the exact length (the resampler's rounding): silence makes it up.
    pos_ = std::min<int64_t>(total, pos_ + (frames - done));
  }
  return loop_ ? src_->source_frames() > 0 : pos_ < total;
}

std::optional<Pcm> decode_wave(std::span<const uint8_t> bytes, WaveRefusal* why) {
  auto src = WaveSource::open(
      std::make_shared<plat::MemoryBytes>(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end())),
      why);
  if (!src) return std::nullopt;
  Pcm pcm;
  pcm.samples.assign(size_t(src->frames()) * kChannels, 0.0f);
  WaveVoice voice(src, 0, false);
  if (src->frames() > 0) voice.render(pcm.samples.data(), int(src->frames()));
  return pcm;
}

}  // namespace plat::media
