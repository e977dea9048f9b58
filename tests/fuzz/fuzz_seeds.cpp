// Writes the fuzz seeds that our own test writers make: fuzz_seeds OUTDIR.
// OUTDIR/<target>/ gets MIDI of formats 0 and 1 (tempo changes, running
// status, SMPTE time, system exclusive), WAVs, an AVI, and the small hostile
// files whose errors the device tests check.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/media_files.h"

using namespace media_test;

namespace {

std::filesystem::path g_out;

void put(const std::string& target, const std::string& name, const Bytes& b) {
  const auto dir = g_out / target;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("fuzz_seeds OUTDIR\n", stderr);
    return 2;
  }
  g_out = argv[1];

  MidiTrack melody;
  melody.program(0, 0, 73).note(0, 0, 60, 100, 96).note(0, 0, 64, 90, 48);
  melody.raw(0, {0xB0, 7, 100}).raw(10, {0xE0, 0, 0x40}).raw(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}).end(5);
  put("media_midi_fuzz", "format0.mid", smf(0, 96, {melody}));
  MidiTrack conductor;
  conductor.tempo(0, 500000).tempo(96, 250000).tempo(96, 900000).end();
  put("media_midi_fuzz", "format1_tempo.mid", smf(1, 96, {conductor, melody}));
  MidiTrack running;
  running.raw(0, {0x90, 60, 100}).raw(24, {62, 100}).raw(24, {60, 0}).raw(24, {62, 0}).end();
  put("media_midi_fuzz", "running_status.mid", smf(0, 48, {running}));
  put("media_midi_fuzz", "smpte.mid", smf(0, uint16_t((uint8_t(-25) << 8) | 40), {running}));

  put("media_wav_fuzz", "s16_mono.wav", tone_wav(440, 60));
  put("media_wav_fuzz", "u8_stereo.wav", wav(tone(300, 0.4, 11025, 80), 2, 11025, 8));

  FilmRecipe r;
  r.width = 32, r.height = 24, r.fps = 10;
  r.colours = {plat::rgb(255, 0, 0), plat::rgb(0, 255, 0), plat::rgb(0, 0, 255)};
  r.tone_hz = 500;
  r.audio_rate = 8000;
  put("media_avi_fuzz", "mjpeg_pcm.avi", avi(r));

  for (const HostileFile& f : hostile_media()) {
    if (!f.small) continue;
    const std::string ext = f.name.substr(f.name.rfind('.') + 1);
    const std::string target = ext == "mid" ? "media_midi_fuzz" : ext == "wav" ? "media_wav_fuzz" : "media_avi_fuzz";
    put(target, "hostile_" + f.name, f.bytes);
  }
  return 0;
}
