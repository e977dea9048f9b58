// The sound card: SDL's queue takes the mix, always a constant lead ahead of
// what it plays, so SDL's audio thread never calls into our code.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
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
    // Each ask of the queue takes the device's lock, which the sound thread
    // wants too: asked once a write.
    Uint32 queued = SDL_GetQueuedAudioSize(dev_);
    if (queued > bytes_per_ms * kMaxQueued) {
      SDL_ClearQueuedAudio(dev_);
      queued = 0;
    }
    if (int pad = lead_.on_write(SDL_GetTicks64(), queued == 0); pad > 0) {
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

namespace {

// ALSA prints its own errors on stderr: eight lines at every start on a
// machine without a sound card. SDL loads the same library by the same
// name, so silencing it here silences SDL's use of it.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  void* lib = dlopen("libasound.so.2", RTLD_NOW);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(QuietAlsaErrors);
}

// PipeWire's library complains on stderr where it is installed without its
// daemon: it is asked only where its socket is.
bool PipeWireRuns() {
  if (SDL_getenv("PIPEWIRE_REMOTE")) return true;
  const char* dir = SDL_getenv("XDG_RUNTIME_DIR");
  return dir && access((std::string(dir) + "/pipewire-0").c_str(), F_OK) == 0;
}

SDL_AudioDeviceID OpenDevice() {
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kDeviceFrames;
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// One driver by name; 0 where it has no device.
SDL_AudioDeviceID OpenWith(const char* driver) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (SDL_AudioDeviceID dev = OpenDevice()) return dev;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return 0;
}

}  // namespace

std::shared_ptr<AudioSink> open_audio_output() {
  SilenceAlsa();
  SDL_AudioDeviceID dev = 0;
  if (SDL_getenv("SDL_AUDIODRIVER")) {
    // The player's own choice, as SDL reads it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    dev = OpenDevice();
  } else {
    // The sound servers first: where one runs, ALSA's default device would
    // only lead to it, and where none runs, ALSA is the sound card's own.
    // sndio and OSS are left out: they print where they find no device.
    for (const char* driver : {"pipewire", "pulseaudio", "alsa"}) {
      if (!std::strcmp(driver, "pipewire") && !PipeWireRuns()) continue;
      if ((dev = OpenWith(driver))) break;
    }
  }
  if (dev == 0) return nullptr;
  return std::make_shared<SdlSink>(dev);
}

}  // namespace plat::sdl
