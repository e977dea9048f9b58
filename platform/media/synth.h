#pragma once
// A FluidSynth synthesiser per MIDI device, sequenced by us and rendered into
// the mixer (FluidSynth gets no audio driver of its own). FluidSynth lives in
// the MIDI module, loaded at the first play (module.h).
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/media/audio.h"
#include "platform/media/module_side.h"
#include "platform/media/smf.h"

namespace plat::media {

// Where the common distributions put a General MIDI sound font.
inline std::vector<std::filesystem::path> default_sound_fonts() {
  return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"};
}

// The first of `candidates` that is a file; empty when none is.
inline std::filesystem::path first_sound_font(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& path : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

inline namespace PRALO_MEDIA_SIDE {

// Where the General MIDI sound font is looked for, first hit wins. Tests
// change the list to see the error when there is none.
std::vector<std::filesystem::path>& sound_font_candidates();

class MidiVoice : public Voice {
 public:
  // Throws EMCIDeviceError when no sound font can be loaded.
  explicit MidiVoice(std::shared_ptr<const MidiFile> file);
  ~MidiVoice() override;

  // Plays from `from_ms` of the melody on; the controllers and programs of
  // everything before it are set as the melody left them. In the program,
  // throws EMCIModuleError when the MIDI module cannot be loaded.
  void start(Millis from_ms);
  // Releases the notes; the voice renders on until their sound has died.
  void halt();
  bool render(float* out, int frames) override;

 private:
  void send(const MidiEvent& e, bool notes);

  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace PRALO_MEDIA_SIDE
}  // namespace plat::media
