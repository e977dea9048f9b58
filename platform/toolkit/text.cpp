#include "platform/toolkit/text.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace plat::text {
namespace {

// The classic desktop's families and the free fonts that stand in for them;
// fixed here so the game looks the same on every machine.
std::vector<std::string> candidates(const std::string& family) {
  std::string key(family);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  static const std::map<std::string, std::vector<std::string>> kAliases = {
      {"arial", {"Liberation Sans", "Arimo"}},
      {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
      {"small fonts", {"DejaVu Sans"}},
      {"times new roman", {"Liberation Serif", "Tinos"}},
      {"courier new", {"Liberation Mono", "Cousine"}},
  };
  std::vector<std::string> out;
  if (auto it = kAliases.find(key); it != kAliases.end()) {
    out = it->second;
  } else if (!family.empty()) {
    out.push_back(family);
  }
  out.push_back("sans-serif");
  return out;
}

struct Face {
  std::string file;  // empty: no font on this machine
  int index = 0;
  bool fake_bold = false;
  bool fake_italic = false;
};

Face match_fontconfig(const Font& font) {
  Face face;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return face;
  for (const std::string& f : candidates(font.family))
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
    face.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &face.index);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    // Where the family has no bold or italic face, SDL_ttf slants or thickens.
    face.fake_bold = font.bold && weight < FC_WEIGHT_DEMIBOLD;
    face.fake_italic = font.italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(found);
  return face;
}

std::atomic<int> g_fontconfig_lookups{0};

// The families the game's windows use, found by their file names in the usual
// font folders: asking fontconfig costs its whole configuration and cache
// (over 10 ms at launch). Other families, or a machine without these files,
// go through fontconfig.
struct KnownFamily {
  const char* family;
  const char* files[4];  // regular, bold, italic, bold italic
};
constexpr KnownFamily kKnown[] = {
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {"DejaVu Sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
};
constexpr const char* kFontFolders[] = {"truetype/liberation2", "truetype/liberation", "truetype/dejavu",
                                        "liberation-sans",      "dejavu-sans-fonts",   "dejavu",
                                        "TTF",                  "truetype"};

std::vector<std::string> data_dirs() {
  const char* env = std::getenv("XDG_DATA_DIRS");
  std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start) out.push_back(dirs.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string find_font_file(const char* name) {
  for (const std::string& dir : data_dirs()) {
    for (const char* folder : kFontFolders) {
      std::string path = dir + "/fonts/" + folder + "/" + name;
      if (access(path.c_str(), R_OK) == 0) return path;
    }
  }
  return {};
}

// Only the first family of the list decides, so that fontconfig keeps its own fallbacks.
bool match_known(const Font& font, Face& face) {
  const std::string family = candidates(font.family).front();
  for (const KnownFamily& k : kKnown) {
    if (family != k.family) continue;
    // The styled face, or else the regular one slanted or thickened, as fontconfig would.
    const int wanted = (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
    for (int style : {wanted, 0}) {
      std::string file = find_font_file(k.files[style]);
      if (file.empty()) continue;
      face.file = std::move(file);
      face.index = 0;
      face.fake_bold = font.bold && !(style & 1);
      face.fake_italic = font.italic && !(style & 2);
      return true;
    }
  }
  return false;
}

Face match(const Font& font) {
  Face face;
  if (match_known(font, face)) return face;
  ++g_fontconfig_lookups;
  return match_fontconfig(font);
}

constexpr int kMaxPixels = 4096;

class Cache {
 public:
  ~Cache() { close_all(); }

  // The opened font for `font`, or null when there is none.
  TTF_Font* get(const Font& font) {
    if (!ready()) return nullptr;
    const auto face_key = std::make_tuple(font.family, font.bold, font.italic);
    auto fit = faces_.find(face_key);
    if (fit == faces_.end()) fit = faces_.emplace(face_key, match(font)).first;
    const Face& face = fit->second;
    if (face.file.empty()) return nullptr;
    int style = (face.fake_bold ? TTF_STYLE_BOLD : 0) | (face.fake_italic ? TTF_STYLE_ITALIC : 0) |
                (font.underline ? TTF_STYLE_UNDERLINE : 0);
    // Beyond a few thousand pixels no text fits a screen; this also keeps -INT_MIN out.
    const int height = int(std::clamp<int64_t>(font.height, -kMaxPixels, kMaxPixels));
    int em = height < 0 ? -height : height > 0 ? 0 : 11;
    if (height > 0) {
      // A cell height: the em is that share of it the font's ascent and descent leave.
      TTF_Font* probe = open(face, height, 0);
      if (!probe) return nullptr;
      const int cell = std::max(1, TTF_FontHeight(probe));
      em = std::max(1, (height * height + cell / 2) / cell);
    }
    return open(face, em, style);
  }

  void close_all() {
    for (auto& [key, f] : fonts_) {
      if (f) TTF_CloseFont(f);
    }
    fonts_.clear();
    faces_.clear();
    // Only after every font that reads from them is closed.
    for (auto& [file, m] : mapped_) {
      if (m.data) munmap(m.data, m.size);
    }
    mapped_.clear();
    if (initialised_) TTF_Quit();
    initialised_ = false;
  }

  std::string file(const Font& font) {
    const auto face_key = std::make_tuple(font.family, font.bold, font.italic);
    auto fit = faces_.find(face_key);
    if (fit == faces_.end()) fit = faces_.emplace(face_key, match(font)).first;
    return fit->second.file;
  }

  std::mutex mutex;

 private:
  bool ready() {
    if (!initialised_) initialised_ = TTF_Init() == 0;
    return initialised_;
  }

  TTF_Font* open(const Face& face, int size, int style) {
    const auto key = std::make_tuple(face.file, face.index, size, style);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const Mapped& m = map(face.file);
    TTF_Font* f = m.data ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(m.data, int(m.size)), 1, size, face.index)
                         : TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (f) TTF_SetFontStyle(f, style);
    fonts_.emplace(key, f);  // a failure is remembered too, so it is not retried per draw
    return f;
  }

  // A font file read from memory: through a file, FreeType's many small
  // reads of the tables cost a seek and a read each, a fifth of opening a
  // font. FreeType maps its own files the same way. Each file once, for all
  // its sizes and styles.
  struct Mapped {
    void* data = nullptr;  // null: read through the file instead
    size_t size = 0;
  };

  const Mapped& map(const std::string& file) {
    auto it = mapped_.find(file);
    if (it != mapped_.end()) return it->second;
    Mapped m;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT_MAX) {
      void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) m = Mapped{p, size_t(st.st_size)};
    }
    if (fd >= 0) ::close(fd);
    return mapped_.emplace(file, m).first->second;
  }

  bool initialised_ = false;
  std::map<std::string, Mapped> mapped_;
  std::map<std::tuple<std::string, bool, bool>, Face> faces_;
  std::map<std::tuple<std::string, int, int, int>, TTF_Font*> fonts_;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

Extent measure(const Font& font, std::string_view utf8) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  TTF_Font* f = c.get(font);
  if (!f) return {};
  Extent e{0, TTF_FontHeight(f)};
  const std::string s(utf8);
  if (!s.empty() && TTF_SizeUTF8(f, s.c_str(), &e.width, nullptr) != 0) e.width = 0;
  return e;
}

void draw(Pixmap& dst, int x, int y, const Font& font, std::string_view utf8, const Rect& clip) {
  const Rect area = clip.intersect(dst.bounds());
  if (area.empty() || utf8.empty()) return;
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  TTF_Font* f = c.get(font);
  if (!f) return;
  const std::string s(utf8);
  const SDL_Color colour{uint8_t(red(font.color)), uint8_t(green(font.color)),
                         uint8_t(blue(font.color)), 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), colour);
  if (!rendered) return;
  SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? rendered
                          : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb && SDL_LockSurface(argb) == 0) {
    const Rect target = area.intersect(Rect{x, y, x + argb->w, y + argb->h});
    const int cr = red(font.color), cg = green(font.color), cb = blue(font.color);
    for (int py = target.top; py < target.bottom; ++py) {
      const auto* row = static_cast<const uint32_t*>(argb->pixels) +
                        size_t(py - y) * size_t(argb->pitch / 4);
      for (int px = target.left; px < target.right; ++px) {
        const int a = int(row[px - x] >> 24);
        if (a == 0) continue;
        Pixel& d = dst.at(px, py);
        auto mix = [a](int src, int under) { return (src * a + under * (255 - a) + 127) / 255; };
        d = rgb(mix(cr, red(d)), mix(cg, green(d)), mix(cb, blue(d)));
      }
    }
    SDL_UnlockSurface(argb);
  }
  if (argb && argb != rendered) SDL_FreeSurface(argb);
  SDL_FreeSurface(rendered);
}

std::string font_file(const Font& font) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  return c.file(font);
}

void shutdown() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.close_all();
  // fontconfig's configuration, read again when next needed; never started, nothing to release.
  if (g_fontconfig_lookups > 0) FcFini();
}

int fontconfig_lookups() { return g_fontconfig_lookups; }

}  // namespace plat::text
