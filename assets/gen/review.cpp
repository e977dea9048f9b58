// Review sheet of the small pictures, cursors, LEDs and icon, enlarged, as the
// game decodes them:  pralo_review OUT.png
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "assets/builtin_resources.h"
#include "platform/toolkit/bmp.h"
#include "platform/toolkit/cursor_file.h"
#include "platform/core/resources.h"

namespace {

using plat::Pixel;

// A Cairo surface of a pixmap; alpha from the high byte when `alpha`.
cairo_surface_t* to_surface(const plat::Pixmap& p, bool alpha) {
  // Cairo owns the pixel memory, so the loop below fills the surface in place. The caller gets the
  // only reference and must destroy it, as put() does once it has painted.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Pixel c = p.at(x, y);
      const unsigned a = alpha ? c >> 24 : 255;
      // ARGB32 wants colour already multiplied by alpha; the 127 rounds to nearest. With v = 200
      // and a = 128, (25600 + 127) / 255 gives 100. At a = 255 the value comes back unchanged.
      auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
      // The stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
      // pixels.
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          a << 24 | pre((c >> 16) & 255) << 16 | pre((c >> 8) & 255) << 8 | pre(c & 255);
    }
  // Cairo must be told of pixels written behind its back, or it may go on using what it had
  // cached.
  cairo_surface_mark_dirty(s);
  return s;
}

// Callers draw the result with alpha off, so the high byte of these pixels never matters.
plat::Pixmap bitmap(const char* name) { return plat::decode_bmp(plat::find_resource(name)).image; }

// Draws a pixmap at (x, y) scaled by `k` without smoothing, framed, labelled.
void put(cairo_t* cr, const plat::Pixmap& p, double x, double y, double k, const std::string& label,
         bool alpha = false, double sx = 1, double sy = 1) {
  cairo_surface_t* s = to_surface(p, alpha);
  cairo_save(cr);
  // Translating before scaling keeps x and y in sheet units, whatever the enlargement.
  cairo_translate(cr, x, y);
  cairo_scale(cr, k * sx, k * sy);
  cairo_set_source_surface(cr, s, 0, 0);
  // The filter belongs to the source pattern, so it can be set only after the source. Uneven
  // scales are smoothed, since nearest sampling would drop whole rows or columns.
  cairo_pattern_set_filter(cairo_get_source(cr), sx == 1 && sy == 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  // Restoring also drops the scale, so the label keeps its size and sits 4 units above the
  // picture.
  cairo_restore(cr);
  cairo_surface_destroy(s);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_font_size(cr, 11);
  cairo_move_to(cr, x, y - 4);
  cairo_show_text(cr, label.c_str());
}

// Cursor masks as seen over a background: black, white, or the ground.
plat::Pixmap cursor_image(const char* name) {
  const plat::MonoCursor c = plat::decode_cursor(plat::find_resource(name));
  plat::Pixmap p(c.width, c.height, 0);
  for (int i = 0; i < c.width * c.height; ++i) {
    const bool a = c.and_mask[size_t(i)], x = c.xor_mask[size_t(i)];
    // AND set with XOR clear leaves the ground visible through alpha 0. Both set would invert the
    // screen, which a still picture cannot do, so such pixels appear in magenta.
    p.pixels[size_t(i)] = a ? (x ? 0xFFFF00FFu : 0u) : (x ? 0xFFFFFFFFu : 0xFF000000u);
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pralo_review OUT.png\n");
    return 2;
  }
  RegisterBuiltinResources();
  try {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1400, 1080);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    const char* leds[] = {"LED_ROT", "LED_ROT_DUNKEL", "LED_BLAU", "LED_BLAU_DUNKEL", "LED_GRUEN",
                          "LED_GRUEN_DUNKEL", "LED_GELB", "LED_GELB_DUNKEL", "LED_MAGENTA",
                          "LED_MAGENTA_DUNKEL", "LED_GRAU", "LED_GRAU_DUNKEL", "LED_CYAN",
                          "LED_CYAN_DUNKEL", "LED_WEISS", "LED_SCHWARZ"};
    // Eight to a row: i = 9 lands in column 1, row 1, at (190, 140). The substr drops the "LED_"
    // prefix.
    for (int i = 0; i < 16; ++i)
      put(cr, bitmap(leds[i]), 20 + (i % 8) * 170, 30 + (i / 8) * 110, 5, std::string(leds[i]).substr(4));

    // Cursors over a light, a dark and a busy ground; the hot spot is the
    // top-left pixel of each.
    const char* cursors[] = {"UP", "DOWN", "LEFT", "RIGHT", "HAND"};
    for (int i = 0; i < 5; ++i)
      for (int g = 0; g < 3; ++g) {
        // Each ground is 80 units square, so a step of 84 leaves a gap of 4, and three of them
        // (252) fit the 270 given to each cursor.
        const double x = 20 + i * 270 + g * 84, y = 270;
        if (g == 0) cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
        else if (g == 1) cairo_set_source_rgb(cr, 0.1, 0.15, 0.1);
        else cairo_set_source_rgb(cr, 0.55, 0.4, 0.25);
        cairo_rectangle(cr, x, y, 32 * 2.5, 32 * 2.5);
        cairo_fill(cr);
        put(cr, cursor_image(cursors[i]), x, y, 2.5, g == 0 ? cursors[i] : "", true);
      }

    const plat::Pixmap icon = plat::decode_icon(plat::find_resource("MAINICON"));
    put(cr, icon, 20, 400, 4, "MAINICON 32", true);
    put(cr, bitmap("ZETTEL_BUTTON"), 200, 400, 2, "ZETTEL_BUTTON 122x83");
    // The factors cancel the bitmap's own size: 122 * 2 * 73 / 122 is 146, twice the shown width.
    put(cr, bitmap("ZETTEL_BUTTON"), 470, 400, 2, "as shown, 73x33", false, 73.0 / 122, 33.0 / 83);
    put(cr, bitmap("BEENDEN_GLYPH"), 650, 400, 3, "BEENDEN_GLYPH 100x32");
    put(cr, bitmap("LOADING"), 980, 400, 1.2, "LOADING 323x185");

    // The found notes window: pieces in creation order over the window colour.
    plat::Pixmap window(319, 100, 0xFFD4D0C8u);
    // Order matters: where pieces overlap, the later one covers the earlier, so ZETTEL_P1 ends on
    // top.
    const struct {
      const char* name;
      int left;
    } pieces[] = {{"ZETTEL_P4", 208}, {"ZETTEL_P3", 144}, {"ZETTEL_P2", 64}, {"ZETTEL_P1", 0}};
    for (const auto& p : pieces) {
      const plat::Pixmap piece = bitmap(p.name);
      // White counts as transparent, compared without the high byte. Columns past the window's
      // right edge are cut: the piece at 208 keeps at most 111.
      for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width && p.left + x < 319; ++x)
          if ((piece.at(x, y) & 0xFFFFFF) != 0xFFFFFF) window.at(p.left + x, y) = 0xFF000000u | piece.at(x, y);
    }
    put(cr, window, 20, 650, 2, "Gefundene Zettel: four pieces", true);
    put(cr, bitmap("ZETTEL_GESAMT"), 700, 650, 2, "ZETTEL_GESAMT 300x100");
    double x = 20;
    for (const char* name : {"ZETTEL_P1", "ZETTEL_P2", "ZETTEL_P3", "ZETTEL_P4"}) {
      const plat::Pixmap piece = bitmap(name);
      put(cr, piece, x, 880, 2, name);
      x += piece.width * 2 + 20;
    }
    cairo_destroy(cr);
    // The status is kept so that the sheet is freed before a failed write throws.
    const cairo_status_t st = cairo_surface_write_to_png(sheet, argv[1]);
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + std::string(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pralo_review: %s\n", e.what());
    return 1;
  }
  return 0;
}
