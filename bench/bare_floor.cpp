// The floor of the launch, idle, timer and click figures: a bare SDL window,
// the sound card opened as the game opens it, and a loop that wakes for a
// 10 ms deadline. Linked with SDL alone, so it loads what any SDL game must.
// Usage: bare_floor SECONDS [small] [sound=WAV] [loop=WAV] [tick=MS] [lead=FRAMES]
//   small      a splash-sized window is shown before the main one
//   sound=WAV  each mouse click (at its release, as a control's click) plays WAV
//   loop=WAV   WAV plays over and over, a little ahead at each wake, as the
//              start room's ambience does
//   tick=MS    the loop's period and the length of a slice of WAV (10)
//   lead=FRAMES  how far ahead WAV is queued (two device buffers); tick=5
//              lead=512 keep the game's own lead, which its click sounds need
// Prints present_ms, cpu_percent and the lateness of the 10 ms ticks.
#include <algorithm>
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
  int tick_ms = 10, lead_frames = 2 * floor_bench::kDeviceFrames;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "small") small = true;
    if (a.rfind("sound=", 0) == 0) sound = a.substr(6);
    if (a.rfind("loop=", 0) == 0) loop = a.substr(5);
    if (a.rfind("tick=", 0) == 0) tick_ms = std::max(1, std::atoi(a.c_str() + 5));
    if (a.rfind("lead=", 0) == 0) lead_frames = std::max(1, std::atoi(a.c_str() + 5));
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
  const size_t in_slice =
      size_t(spec.freq * tick_ms / 1000) * size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  std::vector<Uint8> out(size_t(floor_bench::kRate * tick_ms / 1000 + 64) * frame);
  // LEAD frames ahead, in slices of one tick.
  auto feed = [&](double) {
    if (!stream || !f.audio || raw_len < in_slice || in_slice == 0) return;
    while (SDL_GetQueuedAudioSize(f.audio) < Uint32(size_t(lead_frames) * frame)) {
      if (at + in_slice > raw_len) at = 0;
      SDL_AudioStreamPut(stream, raw + at, int(in_slice));
      at += in_slice;
      const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size()));
      if (got <= 0) break;
      SDL_QueueAudio(f.audio, out.data(), Uint32(got));
    }
  };
  auto figures = floor_bench::RunLoop(seconds, tick_ms, feed, [&](const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONUP && !clip.empty() && f.audio) SDL_QueueAudio(f.audio, clip.data(), Uint32(clip.size()));
  });
  figures.Print(f.present_ms);
  if (stream) SDL_FreeAudioStream(stream);
  if (raw) SDL_FreeWAV(raw);
  floor_bench::CloseFloor(f);
  return 0;
}
