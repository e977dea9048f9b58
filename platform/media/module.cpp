#include "platform/media/module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/media/film.h"
#include "platform/media/media_errors.h"
#include "platform/media/mjpeg_film.h"
#include "platform/media/synth.h"

namespace plat::media {
namespace {

namespace fs = std::filesystem;

// The player sees the German report; why the loader refused goes to stderr
// for whoever installed the game.
void tell(const std::string& why) { std::fprintf(stderr, "pralo: %s\n", why.c_str()); }

// The first folder that has the module; empty when none has.
fs::path find_module(const char* file) {
  for (const fs::path& dir : module_dirs()) {
    std::error_code ec;
    if (fs::is_regular_file(dir / file, ec)) return dir / file;
  }
  return {};
}

template <class Module>
const Module& load(const char* file, const char* factory, const char* purpose) {
  // Looked up at every use, so that a folder put right, or emptied, counts at once.
  const fs::path path = find_module(file);
  if (path.empty()) {
    tell(std::string(file) + ": in keinem der Modulordner");
    throw module_not_loaded(file, purpose);
  }
  static std::map<fs::path, const void*> loaded;
  if (auto it = loaded.find(path); it != loaded.end()) return *static_cast<const Module*>(it->second);

  // Every symbol bound now: a library of the wrong version is an error here,
  // not a crash at some later call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    tell(dlerror());
    throw module_not_loaded(file, purpose);
  }
  using Factory = const Module* (*)();
  const auto make = reinterpret_cast<Factory>(dlsym(handle, factory));
  const Module* module = make ? make() : nullptr;
  if (!module || module->version != kModuleVersion) {
    tell(path.string() + (module ? ": Version " + std::to_string(module->version) + " statt " +
                                         std::to_string(kModuleVersion)
                                   : std::string(": ohne ") + factory));
    dlclose(handle);
    throw module_not_loaded(file, purpose);
  }
  // Never closed: its code runs whenever a film or voice it made goes away.
  loaded[path] = module;
  return *module;
}

}  // namespace

std::vector<fs::path>& module_dirs() {
  static std::vector<fs::path> dirs = [] {
    std::vector<fs::path> v;
    std::error_code ec;
    if (const char* env = std::getenv("PRALO_MODULE_DIR"); env && *env) v.push_back(fs::absolute(env, ec));
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) v.push_back(exe.parent_path());
    return v;
  }();
  return dirs;
}

const FilmModule& film_module() { return load<FilmModule>(kFilmModuleFile, kFilmModuleFactory, "Filme"); }
const MidiModule& midi_module() { return load<MidiModule>(kMidiModuleFile, kMidiModuleFactory, "Melodien"); }

// The program's Film and MidiVoice: each hands its calls to the engine its
// module made.
inline namespace PRALO_MEDIA_SIDE {

struct Film::Core {
  std::unique_ptr<FilmEngine> engine;
};

Film::Film(std::vector<uint8_t> bytes, const std::string& name) : core_(std::make_shared<Core>()) {
  core_->engine = open_motion_jpeg(bytes);
  if (!core_->engine) core_->engine = film_module().open(std::move(bytes), name);
}

Film::~Film() = default;

Millis Film::length_ms() const { return core_->engine->length_ms(); }
int Film::width() const { return core_->engine->width(); }
int Film::height() const { return core_->engine->height(); }
bool Film::has_sound() const { return core_->engine->has_sound(); }
int Film::picture_index(Millis pos) const { return core_->engine->picture_index(pos); }
std::shared_ptr<const Pixmap> Film::picture_at(Millis pos) { return core_->engine->picture_at(pos); }
Millis Film::next_picture_time(Millis pos) const { return core_->engine->next_picture_time(pos); }
std::shared_ptr<Voice> Film::sound_from(Millis pos) { return core_->engine->sound_from(pos); }

std::vector<fs::path>& sound_font_candidates() {
  static std::vector<fs::path> v = default_sound_fonts();
  return v;
}

struct MidiVoice::Impl {
  std::shared_ptr<const MidiFile> file;
  fs::path font;
  std::shared_ptr<MidiEngine> engine;  // from the first play on
};

// The sound font is only looked for here: a missing one is an error at open,
// as the module's own voice has it.
MidiVoice::MidiVoice(std::shared_ptr<const MidiFile> file) : d_(std::make_unique<Impl>()) {
  d_->file = std::move(file);
  d_->font = first_sound_font(sound_font_candidates());
  if (d_->font.empty()) throw no_sound_font();
}

MidiVoice::~MidiVoice() = default;

void MidiVoice::start(Millis from_ms) {
  if (!d_->engine) d_->engine = midi_module().make(d_->file, d_->font);
  d_->engine->start(from_ms);
}

void MidiVoice::halt() {
  if (d_->engine) d_->engine->halt();
}

bool MidiVoice::render(float* out, int frames) { return d_->engine && d_->engine->render(out, frames); }

}  // namespace PRALO_MEDIA_SIDE
}  // namespace plat::media
