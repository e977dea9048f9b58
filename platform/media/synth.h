#pragma once
// A FluidSynth synthesiser per MIDI device, sequenced by us and rendered into
// the mixer (FluidSynth gets no audio driver of its own).
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/media/audio.h"
#include "platform/media/smf.h"

namespace plat::media {

// Where the General MIDI sound font is looked for, first hit wins. Tests
// change the list to see the error when there is none.
std::vector<std::filesystem::path>& sound_font_candidates();

class MidiVoice : public Voice {
 public:
  // Throws EMCIDeviceError when no sound font can be loaded.
  explicit MidiVoice(std::shared_ptr<const MidiFile> file);
  ~MidiVoice() override;

  // Plays from `from_ms` of the melody on; the controllers and programs of
  // everything before it are set as the melody left them.
  void start(Millis from_ms);
  // Releases the notes; the voice renders on until their sound has died.
  void halt();
  bool render(float* out, int frames) override;

 private:
  void send(const MidiEvent& e, bool notes);

  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace plat::media
