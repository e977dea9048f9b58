// The floor of the launch, idle, timer and click figures: a bare SDL window,
// the sound card opened as the game opens it, and a loop that wakes for a
// 10 ms deadline. Linked with SDL alone, so it loads what any SDL game must.
// Usage: bare_floor SECONDS [small] [sound=WAV]
//   small      a splash-sized window is shown before the main one
//   sound=WAV  each mouse click (at its release, as a control's click) plays WAV
// Prints present_ms, cpu_percent and the lateness of the 10 ms ticks.
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/floor.h"

namespace {

// The sound in the device's format, converted before any click.
std::vector<Uint8> LoadSound(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return {};
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, floor_bench::kRate);
  std::vector<Uint8> data(size_t(len) * size_t(cvt.len_mult));
  std::copy(buf, buf + len, data.begin());
  SDL_FreeWAV(buf);
  cvt.buf = data.data();
  cvt.len = int(len);
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  data.resize(size_t(cvt.needed ? cvt.len_cvt : int(len)));
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  bool small = false;
  std::string sound;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "small") small = true;
    if (a.rfind("sound=", 0) == 0) sound = a.substr(6);
  }
  floor_bench::Floor f = floor_bench::OpenFloor(640, 480, small);
  const std::vector<Uint8> clip = sound.empty() ? std::vector<Uint8>{} : LoadSound(sound);
  auto figures = floor_bench::RunLoop(seconds, 10, {}, [&](const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONUP && !clip.empty() && f.audio) SDL_QueueAudio(f.audio, clip.data(), Uint32(clip.size()));
  });
  figures.Print(f.present_ms);
  floor_bench::CloseFloor(f);
  return 0;
}
