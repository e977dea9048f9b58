// The sound card: SDL's queue takes the mix, always a constant lead ahead of
// what it plays, so SDL's audio thread never calls into our code.
#include <SDL.h>

#include <vector>

#include "platform/backends/sdl/sdl_backend.h"

namespace plat::sdl {

using media::AudioSink;
using media::kRate;
using media::kChannels;
namespace {

// One device buffer of lead in SDL's queue: a click is heard within about
// two buffers (23 ms), and the mixer feeds the queue more often than it runs dry.
constexpr int kDeviceFrames = 512;
static_assert(media::Mixer::kFeedInterval * kRate / 1000 < kDeviceFrames);
constexpr Millis kMaxQueued = 250;  // beyond this the device clock has drifted

class SdlSink : public AudioSink {
 public:
  explicit SdlSink(SDL_AudioDeviceID dev) : dev_(dev) { SDL_PauseAudioDevice(dev_, 0); }
  ~SdlSink() override { SDL_CloseAudioDevice(dev_); }

  void write(int64_t, const float* data, int64_t frames) override {
    const Uint32 bytes_per_ms = Uint32(kRate / 1000 * kChannels * sizeof(float));
    const Uint32 queued = SDL_GetQueuedAudioSize(dev_);
    if (queued > bytes_per_ms * kMaxQueued) SDL_ClearQueuedAudio(dev_);
    const Uint32 lead = Uint32(kDeviceFrames * kChannels * sizeof(float));
    if (const Uint32 now = SDL_GetQueuedAudioSize(dev_); now < bytes_per_ms * Uint32(media::Mixer::kFeedInterval)) {
      // Starting, or the loop came late: put the lead back in front.
      silence_.assign((lead - now) / sizeof(float), 0.0f);
      SDL_QueueAudio(dev_, silence_.data(), Uint32(silence_.size() * sizeof(float)));
    }
    SDL_QueueAudio(dev_, data, Uint32(frames * kChannels * sizeof(float)));
  }

 private:
  SDL_AudioDeviceID dev_;
  std::vector<float> silence_;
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
