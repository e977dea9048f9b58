// The MIDI module: FluidSynth's MidiVoice behind the program's MidiEngine.
#include "platform/media/module.h"
#include "platform/media/synth.h"

namespace plat::media {
namespace {

class MidiAdapter final : public MidiEngine {
 public:
  explicit MidiAdapter(std::shared_ptr<const MidiFile> file) : voice_(std::move(file)) {}
  void start(Millis from_ms) override { voice_.start(from_ms); }
  void halt() override { voice_.halt(); }
  bool render(float* out, int frames) override { return voice_.render(out, frames); }

 private:
  MidiVoice voice_;
};

std::shared_ptr<MidiEngine> make(std::shared_ptr<const MidiFile> file, const std::filesystem::path& font) {
  // The program found the font: the voice here takes that one.
  sound_font_candidates() = {font};
  return std::make_shared<MidiAdapter>(std::move(file));
}

constexpr MidiModule kModule{kModuleVersion, make};

}  // namespace
}  // namespace plat::media

extern "C" const plat::media::MidiModule* pralo_midi_module() { return &plat::media::kModule; }
