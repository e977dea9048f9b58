#pragma once
// The film and MIDI modules: FFmpeg and FluidSynth, with their hundred-odd
// libraries, come into the process only when a film first opens or a melody
// first plays. The program's Film and MidiVoice hand every call to the
// engines below, which the modules make.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/datafile.h"
#include "platform/core/pixmap.h"
#include "platform/media/audio.h"
#include "platform/media/smf.h"

namespace plat::media {

// Raised with every change to what follows, so that a module of another
// build is refused rather than called with the wrong layout.
constexpr int kModuleVersion = 3;

// One open film (the module's Film).
class FilmEngine {
 public:
  virtual ~FilmEngine() = default;
  virtual Millis length_ms() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool has_sound() const = 0;
  virtual int picture_index(Millis pos) const = 0;
  virtual std::shared_ptr<const Pixmap> picture_at(Millis pos) = 0;
  virtual Millis next_picture_time(Millis pos) const = 0;
  virtual std::shared_ptr<Voice> sound_from(Millis pos) = 0;
};

// One melody's synthesiser (the module's MidiVoice).
class MidiEngine : public Voice {
 public:
  virtual void start(Millis from_ms) = 0;
  virtual void halt() = 0;
};

// What a module's factory returns. `version` comes first in every version,
// and nothing else is touched before it has been checked.
struct FilmModule {
  int version;
  // Throws EMCIDeviceError as Film's constructor does.
  std::unique_ptr<FilmEngine> (*open)(std::shared_ptr<const ByteSource> file, const std::string& name);
};
struct MidiModule {
  int version;
  // `font` is the sound font the program found for the melody.
  std::shared_ptr<MidiEngine> (*make)(std::shared_ptr<const MidiFile> file, const std::filesystem::path& font);
};

// The modules' file names and their one exported (extern "C") factory each.
constexpr const char* kFilmModuleFile = "pralo_film.so";
constexpr const char* kFilmModuleFactory = "pralo_film_module";
constexpr const char* kMidiModuleFile = "pralo_midi.so";
constexpr const char* kMidiModuleFactory = "pralo_midi_module";
using FilmModuleFactory = const FilmModule* (*)();
using MidiModuleFactory = const MidiModule* (*)();

// Where modules are looked for, first hit wins: $PRALO_MODULE_DIR when set,
// then the program's own folder (for the installed game its libexec folder).
// Tests point it elsewhere.
std::vector<std::filesystem::path>& module_dirs();

// A module that nothing uses for this long (no film open, no melody
// playing) is closed, its threads and memory with it; the next film or play
// loads it again.
constexpr Millis kModuleRest = 10000;

// The module as the folders have it now, loaded at its first use and then
// kept for the life of the process (the program's Film and MidiVoice take
// theirs so that it can rest). Throws EMCIModuleError naming the module when
// it is missing, does not load, or was built for another version.
const FilmModule& film_module();
const MidiModule& midi_module();

}  // namespace plat::media
