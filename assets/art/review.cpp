// Review sheets: every room picture with its click areas outlined and named
// after where they lead, so a glance shows whether each lies on its thing.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/art/art_image.h"
#include "assets/art/fnv.h"

namespace art {

namespace {

// Reads n bytes as a little-endian number, from the highest byte down: 34 12 gives 0x1234. It
// throws rather than read past the end, so header and palette reads need no check of their own.
uint32_t le(const std::string& s, size_t at, int n) {
  if (at + size_t(n) > s.size()) throw std::runtime_error("BMP header cut short");
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + size_t(i)]);
  return v;
}

}  // namespace

Image read_bmp(const std::string& path) {
  auto bytes = read_all(path);
  if (!bytes || bytes->size() < 54 || bytes->compare(0, 2, "BM") != 0)
    throw std::runtime_error("not a BMP: " + path);
  const std::string& s = *bytes;
  const uint32_t off = le(s, 10, 4), hdr = le(s, 14, 4);
  const int w = int(le(s, 18, 4));
  const int32_t hh = int32_t(le(s, 22, 4));
  const int bpp = int(le(s, 28, 2));
  // A negative height marks rows stored top first; otherwise the bottom row comes first and is
  // flipped below, as Image is top-down.
  const bool top_down = hh < 0;
  const int h = top_down ? -hh : hh;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw std::runtime_error("bad BMP size: " + path);
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bpp take 15 bytes and occupy 16.
  const size_t stride = size_t((w * bpp + 31) / 32) * 4;
  if (off + stride * size_t(h) > s.size()) throw std::runtime_error("BMP pixels cut short: " + path);
  Image img;
  img.w = w;
  img.h = h;
  img.px.resize(size_t(w) * size_t(h));
  // The colour table follows the info header, whose length is read from the file since it varies.
  // Its entries are 4 bytes, blue first.
  const size_t pal = 14 + hdr;
  for (int y = 0; y < h; ++y) {
    const size_t row = off + stride * size_t(top_down ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      assets::Rgb c{};
      if (bpp == 24) {
        const size_t p = row + size_t(x) * 3;
        c = {uint8_t(s[p + 2]), uint8_t(s[p + 1]), uint8_t(s[p])};
      } else if (bpp == 8) {
        const size_t p = pal + size_t(static_cast<unsigned char>(s[row + size_t(x)])) * 4;
        c = {uint8_t(le(s, p + 2, 1)), uint8_t(le(s, p + 1, 1)), uint8_t(le(s, p, 1))};
      } else if (bpp == 16) {
        const uint32_t v = le(s, row + size_t(x) * 2, 2);
        // Multiplying by 255 before dividing by 31 or 63 makes full intensity reach 255; a 5-bit
        // 16 becomes 131.
        c = {uint8_t(((v >> 11) & 31) * 255 / 31), uint8_t(((v >> 5) & 63) * 255 / 63),
             uint8_t((v & 31) * 255 / 31)};
      } else {
        throw std::runtime_error("unsupported BMP depth: " + path);
      }
      img.px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
  }
  return img;
}

namespace {

// Coordinates count from the client's origin, so Room's dx and dy must be added to place an area
// on the picture.
struct Area {
  std::string name, target;
  int x, y, w, h;
};

struct Room {
  std::string picture;
  int dx = 0, dy = 0;  // where the client's origin lies in the picture
  std::vector<Area> areas;
};

// Pictures that are no rooms, shown together on one sheet at twice their size.
std::vector<std::string> read_small(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> files;
  std::string line, first, file;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    if (ls >> first >> file && first == "small") files.push_back(file);
  }
  return files;
}

// Area lines belong to the last room line above them; those before the first room are dropped. The
// target is the rest of the line, so "door 10 20 30 40 the hall" leads to "the hall".
std::vector<Room> read_areas(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Room> rooms;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string first;
    ls >> first;
    if (first == "small") continue;
    if (first == "room") {
      Room r;
      ls >> r.picture >> r.dx >> r.dy;
      rooms.push_back(r);
    } else if (!rooms.empty()) {
      Area a;
      a.name = first;
      ls >> a.x >> a.y >> a.w >> a.h;
      std::getline(ls >> std::ws, a.target);
      rooms.back().areas.push_back(a);
    }
  }
  return rooms;
}

// RGB24 pixels are 32-bit words in native byte order, so each is written as one integer. Direct
// writes need the flush before and mark_dirty after. The caller must destroy the surface.
cairo_surface_t* surface_of(const Image& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.w, img.h);
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  const int st = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const auto& c = img.px[size_t(y) * size_t(img.w) + size_t(x)];
      uint32_t* p = reinterpret_cast<uint32_t*>(d + y * st) + x;
      *p = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    }
  cairo_surface_mark_dirty(s);
  return s;
}

// x and y are the top left of a dark box 15 high, with 3 pixels of room beside the text. Font and
// size must already be set, and the source colour is left changed.
void label(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_rectangle(cr, x, y, e.x_advance + 6, 15);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 0.3);
  cairo_move_to(cr, x + 3, y + 12);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

// review OUT_DIR BAKED_BUILTIN_DIR AREAS.txt
int review(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: pralo_art review OUT_DIR BAKED_DIR AREAS.txt\n");
    return 2;
  }
  const std::string out = argv[2], dir = argv[3];
  const double colours[][3] = {{1, 0.2, 0.2}, {0.2, 1, 0.3}, {0.3, 0.6, 1}, {1, 0.6, 0.1}, {1, 0.3, 1}, {0.2, 1, 1}};
  for (const Room& r : read_areas(argv[4])) {
    const Image img = read_bmp(dir + "/" + r.picture + ".bmp");
    cairo_surface_t* s = surface_of(img);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 2);
    size_t i = 0;
    for (const Area& a : r.areas) {
      const auto& c = colours[i++ % 6];
      cairo_set_source_rgb(cr, c[0], c[1], c[2]);
      // The 2-wide line is centred on the path, so the inset of 1 keeps it inside the area: x 10
      // with width 20 draws from 11 to 29 and covers 10 to 30.
      cairo_rectangle(cr, a.x + r.dx + 1, a.y + r.dy + 1, a.w - 2, a.h - 2);
      cairo_stroke(cr);
      // Labels near the bottom are lifted to stay in the picture: with a height of 200, one due at
      // 192 goes to 182 and ends at 197.
      const double ly = a.y + r.dy + 2 > img.h - 18 ? img.h - 18 : a.y + r.dy + 2;
      label(cr, a.x + r.dx + 3, ly, a.name + " -> " + a.target);
    }
    label(cr, 4, img.h - 18.0, r.picture);
    cairo_destroy(cr);
    std::string flat = r.picture;
    for (char& c : flat)
      if (c == '/') c = '_';
    const std::string png = out + "/review_" + flat + ".png";
    if (cairo_surface_write_to_png(s, png.c_str()) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      throw std::runtime_error("cannot write " + png);
    }
    cairo_surface_destroy(s);
    std::printf("%s\n", png.c_str());
  }

  std::vector<Image> small;
  int sheet_w = 8, sheet_h = 0;
  for (const std::string& f : read_small(argv[4])) {
    small.push_back(read_bmp(dir + "/" + f + ".bmp"));
    // Each picture adds twice its width and a gap of 8. The 34 beyond twice the height holds the
    // top margin of 8, a gap of 4, the 15-high label and 7 below it.
    sheet_w += small.back().w * 2 + 8;
    sheet_h = std::max(sheet_h, small.back().h * 2 + 34);
  }
  if (!small.empty()) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet_w, sheet_h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    int x = 8;
    const auto names = read_small(argv[4]);
    for (size_t i = 0; i < small.size(); ++i) {
      cairo_surface_t* pic = surface_of(small[i]);
      cairo_save(cr);
      cairo_translate(cr, x, 8);
      cairo_scale(cr, 2, 2);
      cairo_set_source_surface(cr, pic, 0, 0);
      // The filter belongs to the source pattern, so it is set after the source. Nearest turns
      // each pixel into a plain 2 by 2 block.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(pic);
      // Drops the folder up to the first slash; with no slash, npos + 1 wraps to 0 and the whole
      // name stays.
      label(cr, x, small[i].h * 2 + 12, names[i].substr(names[i].find('/') + 1));
      x += small[i].w * 2 + 8;
    }
    cairo_destroy(cr);
    const std::string png = out + "/review_small_pictures.png";
    const bool ok = cairo_surface_write_to_png(s, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) throw std::runtime_error("cannot write " + png);
    std::printf("%s\n", png.c_str());
  }
  return 0;
}

}  // namespace art
