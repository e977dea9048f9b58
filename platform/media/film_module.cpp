// The film module: FFmpeg's Film behind the program's FilmEngine.
#include "platform/media/film.h"
#include "platform/media/module.h"

namespace plat::media {
namespace {

// Exports one C function returning a constant table of version and factory; the factory opens a
// film and hands it out behind the abstract interface, whose calls go straight to the Film held by
// value.
class FilmAdapter final : public FilmEngine {
 public:
  FilmAdapter(std::shared_ptr<const ByteSource> file, const std::string& name) : film_(std::move(file), name) {}
  Millis length_ms() const override { return film_.length_ms(); }
  int width() const override { return film_.width(); }
  int height() const override { return film_.height(); }
  bool has_sound() const override { return film_.has_sound(); }
  int picture_index(Millis pos) const override { return film_.picture_index(pos); }
  std::shared_ptr<const Pixmap> picture_at(Millis pos) override { return film_.picture_at(pos); }
  Millis next_picture_time(Millis pos) const override { return film_.next_picture_time(pos); }
  // The voice shares ownership of the film's decoding core, so it can outlive this adapter.
  std::shared_ptr<Voice> sound_from(Millis pos) override { return film_.sound_from(pos); }

 private:
  Film film_;
};

// Failure to open arrives as the exception from Film's constructor, not as a null pointer.
std::unique_ptr<FilmEngine> open(std::shared_ptr<const ByteSource> file, const std::string& name) {
  return std::make_unique<FilmAdapter>(std::move(file), name);
}

constexpr FilmModule kModule{kModuleVersion, open};

}  // namespace
}  // namespace plat::media

// C linkage leaves the name unmangled for lookup by name; the table is static, so the pointer
// holds while the module stays loaded.
extern "C" const plat::media::FilmModule* pralo_film_module() { return &plat::media::kModule; }
