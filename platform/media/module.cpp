#include "platform/media/module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <set>
#include <string>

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

// The files of every library in the process.
std::set<std::string> loaded_objects() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// Whether an object's code was written to when it was loaded (text
// relocations): then its read-only pages are its own, not the file's.
bool has_text_relocations(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr); d->d_tag != DT_NULL; ++d) {
      if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
  }
  return false;
}

// The libraries in `files` stay mapped, but their pages of code and
// constants go back to the system: a library not used for a while is read
// again from the page cache when its module comes back. Only segments that
// are never written (not the relocated data) are let go, so nothing is lost.
void release_clean_pages(const std::set<std::string>& files) {
  if (files.empty()) return;
  struct Range {
    uintptr_t from, to;
  };
  struct Search {
    const std::set<std::string>* files;
    std::vector<Range> clean;
  } search{&files, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (!info->dlpi_name || !s->files->count(info->dlpi_name) || has_text_relocations(info)) return 0;
        static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
          // The pages the loader mapped for the segment, its own alone.
          const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          const uintptr_t from = start & ~(page - 1), to = (start + ph.p_memsz + page - 1) & ~(page - 1);
          if (from < to) s->clean.push_back({from, to});
        }
        return 0;
      },
      &search);
  for (const Range& r : search.clean) madvise(reinterpret_cast<void*>(r.from), r.to - r.from, MADV_DONTNEED);
}

// A loaded module, closed when the last holder lets go. Everything made by
// a module's code (an engine, a picture, a voice) holds it, so the code stays
// while anything of it can still run.
struct Loaded {
  void* handle = nullptr;
  const void* module = nullptr;
  std::set<std::string> brought;  // the libraries that came with it and stay
  Loaded() = default;
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  ~Loaded() {
    if (handle) dlclose(handle);
  }
};
using Lease = std::shared_ptr<Loaded>;

// What a module made that can be let go while it stands unused: a melody's
// synthesiser while the melody is stopped or at its end.
class Resting {
 public:
  virtual Loaded* module() const = 0;
  virtual bool resting() const = 0;
  virtual void let_go() = 0;

 protected:
  ~Resting() = default;
};

// Closes a module that nothing has used for kModuleRest, with its threads
// and memory; its next use loads it again. Films in use and melodies that
// play use their module; a melody that stands does not, and its synthesiser
// goes with the module, to be made anew at its next play.
class ModuleKeeper final : public Pump {
 public:
  static ModuleKeeper& instance() {
    static ModuleKeeper* k = new ModuleKeeper;  // the loop may run its pumps until the very end
    return *k;
  }
  Lease find(const fs::path& path) {
    auto it = loaded_.find(path);
    return it == loaded_.end() ? nullptr : it->second.lease;
  }
  void keep(const fs::path& path, Lease lease) {
    if (!pumping_) add_pump(this);
    pumping_ = true;
    loaded_[path] = Entry{std::move(lease), -1};
  }
  void add(Resting* r) { resting_.push_back(r); }
  void remove(Resting* r) { std::erase(resting_, r); }

  void pump(Millis now) override { settle(now, true); }
  Millis next_due(Millis now) override { return settle(now, false); }

 private:
  struct Entry {
    Lease lease;
    Millis idle_since;  // -1 while in use
  };
  // Updates which modules are idle since when, and with `release` closes
  // those idle long enough; the time one is due to close, or -1.
  Millis settle(Millis now, bool release) {
    Millis due = -1;
    for (auto it = loaded_.begin(); it != loaded_.end();) {
      Entry& e = it->second;
      long holders = e.lease.use_count() - 1;  // ours aside
      for (Resting* r : resting_) {
        if (r->module() == e.lease.get() && r->resting()) --holders;
      }
      if (holders > 0) {
        e.idle_since = -1;
      } else if (e.idle_since < 0) {
        e.idle_since = now;
      }
      if (e.idle_since >= 0 && release && now - e.idle_since >= kModuleRest) {
        for (Resting* r : std::vector<Resting*>(resting_)) {
          if (r->module() == e.lease.get()) r->let_go();
        }
        const std::set<std::string> brought = e.lease->brought;
        it = loaded_.erase(it);
#ifdef __GLIBC__
        // The engines' memory goes back to the system, not only to the allocator.
        malloc_trim(0);
#endif
        release_clean_pages(brought);
        continue;
      }
      if (e.idle_since >= 0 && (due < 0 || e.idle_since + kModuleRest < due)) due = e.idle_since + kModuleRest;
      ++it;
    }
    return due;
  }

  std::map<fs::path, Entry> loaded_;
  std::vector<Resting*> resting_;
  bool pumping_ = false;
};

Lease load(const char* file, const char* factory, const char* purpose, int (*version_of)(const void*)) {
  // Looked up at every use, so that a folder put right, or emptied, counts at once.
  const fs::path path = find_module(file);
  if (path.empty()) {
    tell(std::string(file) + ": in keinem der Modulordner");
    throw module_not_loaded(file, purpose);
  }
  if (Lease kept = ModuleKeeper::instance().find(path)) return kept;

  // Every symbol bound now: a library of the wrong version is an error here,
  // not a crash at some later call.
  const std::set<std::string> before = loaded_objects();
  auto lease = std::make_shared<Loaded>();
  lease->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lease->handle) {
    tell(dlerror());
    throw module_not_loaded(file, purpose);
  }
  // What the module brought in stays mapped when it goes: a library that
  // registers its types with GLib's type system (FluidSynth's libinstpatch)
  // breaks when it comes a second time. Their unchanged pages go, though
  // (release_clean_pages).
  for (const std::string& name : loaded_objects()) {
    if (before.count(name) || name == path.string()) continue;
    lease->brought.insert(name);
    if (void* dep = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(dep);
  }
  // FluidSynth's OpenMP would start a thread for every core (fourteen on a
  // big machine) that spins after each parallel part; the melodies need one.
  if (auto set_threads = reinterpret_cast<void (*)(int)>(dlsym(lease->handle, "omp_set_num_threads"))) set_threads(1);
  using Factory = const void* (*)();
  const auto make = reinterpret_cast<Factory>(dlsym(lease->handle, factory));
  lease->module = make ? make() : nullptr;
  const int version = lease->module ? version_of(lease->module) : 0;
  if (version != kModuleVersion) {
    tell(path.string() + (lease->module ? ": Version " + std::to_string(version) + " statt " +
                                                std::to_string(kModuleVersion)
                                          : std::string(": ohne ") + factory));
    throw module_not_loaded(file, purpose);
  }
  ModuleKeeper::instance().keep(path, lease);
  return lease;
}

// Both modules' structures start with their version.
template <class Module>
int version_of(const void* m) {
  return static_cast<const Module*>(m)->version;
}

Lease film_lease() { return load(kFilmModuleFile, kFilmModuleFactory, "Filme", version_of<FilmModule>); }
Lease midi_lease() { return load(kMidiModuleFile, kMidiModuleFactory, "Melodien", version_of<MidiModule>); }

// `p`, made by a module's code, keeping the module while it lives: the
// holder is made here, so its last release runs no code of the module's
// after the module went.
template <class T>
std::shared_ptr<T> leased(std::shared_ptr<T> p, const Lease& lease) {
  if (!p || !lease) return p;
  struct Hold {
    Lease lease;
    std::shared_ptr<T> p;  // let go before the lease
  };
  auto hold = std::make_shared<Hold>(Hold{lease, p});
  return std::shared_ptr<T>(hold, hold->p.get());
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

namespace {

// Whoever takes a module's structure itself holds no lease: that module stays.
const void* pinned(Lease lease) {
  static std::vector<Lease> kept;
  if (std::find(kept.begin(), kept.end(), lease) == kept.end()) kept.push_back(lease);
  return lease->module;
}

}  // namespace

const FilmModule& film_module() { return *static_cast<const FilmModule*>(pinned(film_lease())); }
const MidiModule& midi_module() { return *static_cast<const MidiModule*>(pinned(midi_lease())); }

// The program's Film and MidiVoice: each hands its calls to the engine its
// module made.
inline namespace PRALO_MEDIA_SIDE {

// A film from the module stands once no picture was asked of it for this
// long (it ended, or was stopped); its engine then goes with the module and
// is opened again from the same file at its next picture.
constexpr Millis kFilmStands = 1000;

struct Film::Core final : Resting {
  std::shared_ptr<const ByteSource> file;
  std::string name;
  Lease lease;                         // none for a film played here
  std::unique_ptr<FilmEngine> engine;  // goes before its module
  Millis length = 0;
  int width = 0, height = 0;
  bool sound = false;
  Millis used = 0;

  Core() { ModuleKeeper::instance().add(this); }
  ~Core() {
    ModuleKeeper::instance().remove(this);
    engine.reset();
  }
  Loaded* module() const override { return lease.get(); }
  bool resting() const override { return clock().now() - used >= kFilmStands; }
  void let_go() override {
    engine.reset();
    lease.reset();
  }
  void Open() {
    Lease l = film_lease();
    engine = static_cast<const FilmModule*>(l->module)->open(file, name);
    lease = std::move(l);
  }
  FilmEngine& Use() {
    used = clock().now();
    if (!engine) Open();
    return *engine;
  }
};

Film::Film(std::shared_ptr<const ByteSource> file, const std::string& name) : core_(std::make_shared<Core>()) {
  core_->engine = open_motion_jpeg(file);
  if (!core_->engine) {
    core_->file = std::move(file);
    core_->name = name;
    core_->Open();
  }
  core_->used = clock().now();
  core_->length = core_->engine->length_ms();
  core_->width = core_->engine->width();
  core_->height = core_->engine->height();
  core_->sound = core_->engine->has_sound();
}

Film::~Film() = default;

Millis Film::length_ms() const { return core_->length; }
int Film::width() const { return core_->width; }
int Film::height() const { return core_->height; }
bool Film::has_sound() const { return core_->sound; }
int Film::picture_index(Millis pos) const { return core_->Use().picture_index(pos); }
std::shared_ptr<const Pixmap> Film::picture_at(Millis pos) {
  auto p = core_->Use().picture_at(pos);
  // A picture outlives its film on the screen: the module's own may not
  // outlive the module, so the program keeps a copy of its making.
  if (p && core_->lease) return std::make_shared<const Pixmap>(*p);
  return p;
}
Millis Film::next_picture_time(Millis pos) const { return core_->Use().next_picture_time(pos); }
std::shared_ptr<Voice> Film::sound_from(Millis pos) { return leased(core_->Use().sound_from(pos), core_->lease); }

std::vector<fs::path>& sound_font_candidates() {
  static std::vector<fs::path> v = default_sound_fonts();
  return v;
}

struct MidiVoice::Impl final : Resting {
  std::shared_ptr<const MidiFile> file;
  fs::path font;
  Lease lease;
  std::shared_ptr<MidiEngine> engine;  // while it plays, and until the module rests
  bool stands = true;                  // stopped, or played to its end

  Impl() { ModuleKeeper::instance().add(this); }
  ~Impl() {
    ModuleKeeper::instance().remove(this);
    engine.reset();
  }
  Loaded* module() const override { return lease.get(); }
  bool resting() const override { return stands; }
  void let_go() override {
    engine.reset();
    lease.reset();
  }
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
  if (!d_->engine) {
    Lease lease = midi_lease();
    d_->engine = static_cast<const MidiModule*>(lease->module)->make(d_->file, d_->font);
    d_->lease = std::move(lease);
  }
  d_->engine->start(from_ms);
  d_->stands = false;
}

void MidiVoice::halt() {
  if (d_->engine) d_->engine->halt();
  d_->stands = true;
}

bool MidiVoice::render(float* out, int frames) {
  const bool more = d_->engine && d_->engine->render(out, frames);
  if (!more) d_->stands = true;
  return more;
}

}  // namespace PRALO_MEDIA_SIDE
}  // namespace plat::media
