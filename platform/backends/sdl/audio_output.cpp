// The sound card: SDL's queue takes the mix, always a constant lead ahead of
// what it plays, so SDL's audio thread never calls into our code.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/backends/sdl/audio_lead.h"
#include "platform/backends/sdl/sdl_backend.h"

namespace plat::sdl {

using media::AudioSink;
using media::kRate;
using media::kChannels;
namespace {

constexpr int kDeviceFrames = AudioLead::kDeviceFrames;
static_assert(media::Mixer::kFeedInterval * kRate / 1000 < kDeviceFrames);
constexpr Millis kMaxQueued = 250;  // beyond this the device clock has drifted

class SdlSink : public AudioSink {
 public:
  explicit SdlSink(SDL_AudioDeviceID dev) : dev_(dev) { SDL_PauseAudioDevice(dev_, 0); }
  ~SdlSink() override { SDL_CloseAudioDevice(dev_); }

  void write(int64_t, const float* data, int64_t frames) override {
    constexpr Uint32 frame_bytes = kChannels * sizeof(float);
    const Uint32 bytes_per_ms = Uint32(kRate / 1000) * frame_bytes;
    if (SDL_GetQueuedAudioSize(dev_) > bytes_per_ms * kMaxQueued) SDL_ClearQueuedAudio(dev_);
    if (int pad = lead_.on_write(SDL_GetTicks64(), SDL_GetQueuedAudioSize(dev_) == 0); pad > 0) {
      silence_.assign(size_t(pad) * kChannels, 0.0f);
      SDL_QueueAudio(dev_, silence_.data(), Uint32(pad) * frame_bytes);
    }
    SDL_QueueAudio(dev_, data, Uint32(frames) * frame_bytes);
  }

 private:
  SDL_AudioDeviceID dev_;
  std::vector<float> silence_;
  AudioLead lead_;
};

}  // namespace

std::shared_ptr<AudioSink> open_audio_output() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kDeviceFrames;
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) return nullptr;
  return std::make_shared<SdlSink>(dev);
}

}  // namespace plat::sdl
