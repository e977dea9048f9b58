// The floor of the launch, idle, timer and click figures: a bare SDL window,
// the sound card opened as the game opens it, and a loop that wakes for a
// 10 ms deadline. Linked with SDL alone, so it loads what any SDL game must.
// Usage: bare_floor SECONDS [small] [sound=WAV] [loop=WAV]
//   small      a splash-sized window is shown before the main one
//   sound=WAV  each mouse click (at its release, as a control's click) plays WAV
//   loop=WAV   WAV plays over and over, a little ahead at each wake, as the
//              start room's ambience does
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
  std::string sound, loop;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "small") small = true;
    if (a.rfind("sound=", 0) == 0) sound = a.substr(6);
    if (a.rfind("loop=", 0) == 0) loop = a.substr(5);
  }
  floor_bench::Floor f = floor_bench::OpenFloor(640, 480, small);
  const std::vector<Uint8> clip = sound.empty() ? std::vector<Uint8>{} : LoadSound(sound);
  // The ambience as it is in the file, converted as it plays.
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 raw_len = 0;
  SDL_AudioStream* stream = nullptr;
  if (!loop.empty() && SDL_LoadWAV(loop.c_str(), &spec, &raw, &raw_len)) {
    stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, floor_bench::kRate);
  }
  size_t at = 0;
  const size_t frame = 2 * sizeof(float);
  const size_t in_slice = size_t(spec.freq / 100) * size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  std::vector<Uint8> out(size_t(floor_bench::kRate / 100 + 64) * frame);
  // Two device buffers ahead, in 10 ms slices.
  auto feed = [&](double) {
    if (!stream || !f.audio || raw_len < in_slice || in_slice == 0) return;
    while (SDL_GetQueuedAudioSize(f.audio) < Uint32(2 * floor_bench::kDeviceFrames * frame)) {
      if (at + in_slice > raw_len) at = 0;
      SDL_AudioStreamPut(stream, raw + at, int(in_slice));
      at += in_slice;
      const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size()));
      if (got <= 0) break;
      SDL_QueueAudio(f.audio, out.data(), Uint32(got));
    }
  };
  auto figures = floor_bench::RunLoop(seconds, 10, feed, [&](const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONUP && !clip.empty() && f.audio) SDL_QueueAudio(f.audio, clip.data(), Uint32(clip.size()));
  });
  figures.Print(f.present_ms);
  if (stream) SDL_FreeAudioStream(stream);
  if (raw) SDL_FreeWAV(raw);
  floor_bench::CloseFloor(f);
  return 0;
}
