// The floor of the melody figure: the bare floor's window and loop, and
// FluidSynth playing the same MIDI file over and over, with the game's sound
// font and settings, rendered at the game's pace (every 5 ms up to now) into
// SDL's queue one device buffer ahead.
// Usage: melody_floor SETTLE_S SECONDS FILE.mid
// Prints cpu_percent over SECONDS after SETTLE_S.
#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/floor.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: melody_floor SETTLE_S SECONDS FILE.mid\n");
    return 2;
  }
  const double settle = std::atof(argv[1]), seconds = std::atof(argv[2]);
  floor_bench::Floor f = floor_bench::OpenFloor();
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", floor_bench::kRate);
  fluid_settings_setnum(settings, "synth.gain", 0.6);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // The player follows the samples rendered, not a timer thread of its own.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  for (const char* font : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"}) {
    if (std::filesystem::is_regular_file(font) && fluid_synth_sfload(synth, font, 1) != FLUID_FAILED) break;
  }
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add(player, argv[3]);
  fluid_player_set_loop(player, -1);
  fluid_player_play(player);

  int64_t rendered = 0;
  std::vector<float> mix;
  const double start = RealtimeMs();
  auto feed = [&](double) {
    const int64_t target = int64_t((RealtimeMs() - start) / 1000.0 * floor_bench::kRate);
    // The first write puts one device buffer of lead ahead, as the game's output does.
    if (rendered == 0) {
      mix.assign(size_t(floor_bench::kDeviceFrames) * 2, 0.0f);
      SDL_QueueAudio(f.audio, mix.data(), Uint32(mix.size() * sizeof(float)));
    }
    while (rendered < target) {
      const int n = int(std::min<int64_t>(1024, target - rendered));
      mix.assign(size_t(n) * 2, 0.0f);
      fluid_synth_write_float(synth, n, mix.data(), 0, 2, mix.data(), 1, 2);
      SDL_QueueAudio(f.audio, mix.data(), Uint32(mix.size() * sizeof(float)));
      rendered += n;
    }
  };
  floor_bench::RunLoop(settle, 5, feed);
  auto figures = floor_bench::RunLoop(seconds, 5, feed);
  figures.Print(f.present_ms);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  floor_bench::CloseFloor(f);
  return 0;
}
