// A module of another build: both factories answer with a version the
// program does not know.
#include "platform/media/module.h"

namespace {
const plat::media::FilmModule kFilm{plat::media::kModuleVersion + 1, nullptr};
const plat::media::MidiModule kMidi{plat::media::kModuleVersion + 1, nullptr};
}  // namespace

extern "C" const plat::media::FilmModule* pralo_film_module() { return &kFilm; }
extern "C" const plat::media::MidiModule* pralo_midi_module() { return &kMidi; }
