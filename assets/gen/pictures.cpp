/*
 * Draws the small pictures and the icon with Cairo and returns them as finished BMP and ICO files.
 * The picture functions draw on a Canvas, read its pixels back and pass them to a BMP writer. The
 * torn note is drawn once per piece: render_note redraws the sheet in window coordinates, clipped
 * to that piece, and crop cuts out its rectangle. Outline and stains come from fixed seeds, so the
 * separate drawings agree along the tears. The icon keeps its alpha channel, which main_icon also
 * turns into a mask.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "assets/gen/cairo_util.h"
#include "assets/gen/generate.h"

namespace assets {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// An image surface with its drawing context.
struct Canvas {
  Canvas(int w, int h, cairo_format_t fmt = CAIRO_FORMAT_RGB24)
      : surface(cairo_image_surface_create(fmt, w, h), cairo_surface_destroy),
        context(cairo_create(surface.get()), cairo_destroy),
        cr(context.get()) {}
  // The order of these members matters: context is created from surface, and cr is read from
  // context. Destruction runs backwards, so the context goes before its surface.
  Surface surface;
  Context context;
  // Borrowed from context; must not be destroyed by the user of the canvas.
  cairo_t* cr;
};

// Position along the gradient from 0 to 1, then colour parts in the same range, not bytes as in
// rgb().
struct Stop {
  double at, r, g, b;
};

// Fills the current path (or, with paint, everything) with a linear gradient.
void gradient(cairo_t* cr, double x0, double y0, double x1, double y1,
              std::initializer_list<Stop> stops, bool paint) {
  cairo_pattern_t* grad = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgb(grad, s.at, s.r, s.g, s.b);
  cairo_set_source(cr, grad);
  if (paint) cairo_paint(cr);
  else cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so dropping ours here is fine even though
  // it stays the current source.
  cairo_pattern_destroy(grad);
}

void rgb(cairo_t* cr, int r, int g, int b, double a = 1.0) {
  cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, a);
}

void font(cairo_t* cr, const char* family, double size, bool bold, bool italic = false) {
  cairo_select_font_face(cr, family, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Text centred on (cx, baseline y).
void centred_text(cairo_t* cr, const char* text, double cx, double y) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // The ink starts x_bearing to the right of the pen, so that is taken off too. With width 40,
  // bearing 2 and cx 61 the pen starts at 39 and the ink runs from 41 to 81.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, y);
  cairo_show_text(cr, text);
}

// Lettering with a drop shadow down and to the right.
void shadowed_text(cairo_t* cr, const char* text, double cx, double y, double offset,
                   const Rgb& shadow, double shadow_alpha, const Rgb& fill) {
  // The shadow goes first, so that the lettering covers it where the two overlap.
  rgb(cr, shadow.r, shadow.g, shadow.b, shadow_alpha);
  centred_text(cr, text, cx + offset, y + offset);
  rgb(cr, fill.r, fill.g, fill.b);
  centred_text(cr, text, cx, y);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path, the first arc would be joined by a line to whatever point was current.
  // The arcs then run clockwise from the top right, with Cairo joining them by the straight sides.
  // r must not exceed half the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A raised button face: light upper-left edges, dark lower-right, as the
// toolkit's own buttons.
void bevel(cairo_t* cr, int w, int h, int depth, double light, double dark) {
  // One ring a pass, a pixel further in each time. The light strips stop one pixel short, leaving
  // the top right and bottom left corners to the dark strips. Both strips of a shade are filled in
  // one call, so the corner they share is blended once.
  for (int i = 0; i < depth; ++i) {
    cairo_set_source_rgba(cr, 1, 1, 1, light);
    cairo_rectangle(cr, i, i, w - 2 * i - 1, 1);
    cairo_rectangle(cr, i, i, 1, h - 2 * i - 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, dark);
    cairo_rectangle(cr, i, h - 1 - i, w - 2 * i, 1);
    cairo_rectangle(cr, w - 1 - i, i, 1, h - 2 * i);
    cairo_fill(cr);
  }
}

Bytes notes_button() {
  const int w = 122, h = 83;
  Canvas cv(w, h);
  cairo_t* cr = cv.cr;
  gradient(cr, 0, 0, 0, h, {{0, 0.84, 0.84, 0.84}, {1, 0.68, 0.68, 0.68}}, true);
  bevel(cr, w, h, 4, 0.55, 0.35);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // Half-pixel coordinates make the one-pixel line cover whole pixels instead of smearing over
  // two. It replaces the outermost bevel ring.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  // The button is shown squeezed to 73 x 33, so the lettering is large and bold.
  const Rgb shadow{90, 0, 0}, red{212, 16, 16};
  font(cr, "Liberation Sans", 21, true);
  shadowed_text(cr, "gefundene", w / 2.0, 36, 1.5, shadow, 0.45, red);
  font(cr, "Liberation Sans", 27, true);
  shadowed_text(cr, "Zettel", w / 2.0, 67, 1.5, shadow, 0.45, red);
  return bmp_24(w, h, surface_pixels(cv.surface.get()));
}

Bytes quit_glyph() {
  const int w = 100, h = 32;
  Canvas cv(w, h);
  cairo_t* cr = cv.cr;
  gradient(cr, 0, 0, 0, h, {{0, 0.35, 0.52, 0.92}, {0.5, 0.12, 0.30, 0.78}, {1, 0.05, 0.16, 0.55}}, true);
  bevel(cr, w, h, 2, 0.45, 0.45);
  font(cr, "Liberation Sans", 19, true);
  shadowed_text(cr, "Beenden", w / 2.0, 23, 1, Rgb{0, 10, 50}, 0.7, Rgb{255, 255, 240});
  std::vector<Rgb> palette;
  std::vector<uint8_t> idx;
  // 256 entries is the most an 8-bit index can address.
  reduce_palette(surface_pixels(cv.surface.get()), 256, palette, idx);
  return bmp_8(w, h, idx, palette);
}

// The game's name in green raised letters on brown ground, as on the splash.
void pralo_letters(cairo_t* cr, double cx, double baseline, double size) {
  font(cr, "DejaVu Serif", size, true);
  const double depth = std::max(2.0, size / 12);
  // Copies of the word, half a pixel apart, merge into a solid side. At size 64 the depth is about
  // 5.3, which takes 11 copies; the face is drawn last, over them.
  for (double d = depth; d > 0; d -= 0.5) {
    rgb(cr, 10, 50, 10);
    centred_text(cr, "PRALO", cx + d, baseline + d);
  }
  cairo_text_extents_t e;
  cairo_text_extents(cr, "PRALO", &e);
  // The same centring as centred_text, repeated because the face is needed as a path, for the
  // gradient and then the rim. The two formulas must agree or the face slips off its side.
  const double x = cx - e.width / 2 - e.x_bearing;
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, "PRALO");
  gradient(cr, 0, baseline - size * 0.75, 0, baseline, {{0, 0.55, 0.95, 0.45}, {1, 0.10, 0.55, 0.12}}, false);
  rgb(cr, 5, 35, 5);
  cairo_set_line_width(cr, std::max(0.6, size / 50));
  cairo_stroke(cr);
}

void brown_ground(cairo_t* cr, int w, int h, uint32_t seed) {
  rgb(cr, 92, 62, 36);
  cairo_paint(cr);
  Lcg rng(seed);
  // One fleck for six pixels of area, about half of them darker and half lighter than the ground.
  // The same seed and size give the same flecks.
  for (int i = 0; i < w * h / 6; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h);
    const double shade = rng.uniform();
    if (shade < 0.5) rgb(cr, 60, 38, 20, 0.35);
    else rgb(cr, 140, 100, 62, 0.30);
    cairo_rectangle(cr, x, y, rng.range(1, 4), 1);
    cairo_fill(cr);
  }
}

Bytes loading_picture() {
  const int w = 323, h = 185;
  Canvas cv(w, h);
  cairo_t* cr = cv.cr;
  brown_ground(cr, w, h, 4711);
  // Clear up to 40 pixels from the centre, then darker outwards. The corners lie about 186 pixels
  // out, so they reach an alpha near 0.5.
  cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2.0, h / 2.0, 40, w / 2.0, h / 2.0, 200);
  cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.55);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);
  bevel(cr, w, h, 3, 0.25, 0.45);
  pralo_letters(cr, w / 2.0, 92, 64);
  font(cr, "Liberation Sans", 20, true);
  shadowed_text(cr, "Lade Spiel...", w / 2.0, 136, 1, Rgb{20, 10, 0}, 0.7, Rgb{245, 232, 190});
  // An empty progress trough, the look of a loader.
  rounded_rect(cr, 61.5, 152.5, 200, 12, 5);
  rgb(cr, 30, 18, 8, 0.8);
  cairo_fill_preserve(cr);
  rgb(cr, 190, 160, 110);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A green bar of fixed length, 70 of the trough's 200 pixels, inset by 2.5 on the left, top and
  // bottom. Its radius is half its height, which makes the ends round.
  rounded_rect(cr, 64, 155, 70, 7, 3.5);
  rgb(cr, 90, 200, 80);
  cairo_fill(cr);
  return bmp_24(w, h, surface_pixels(cv.surface.get()));
}

// ---- The note: one paper, torn in four, laid out as in the found notes window.

constexpr int kWinW = 319, kWinH = 100;
// Both columns belong to the paper: 8 to 307 is the 300 pixels that small_pictures crops for the
// whole note.
constexpr int kPaperLeft = 8, kPaperRight = 307;  // where the whole note lies

// Window columns that the piece's bitmap covers. Neighbours overlap: the first ends before column
// 79, the second begins at 64.
struct Piece {
  const char* name;
  int left, width;
};
constexpr Piece kPieces[] = {
    {"ZETTEL_P1", 0, 79}, {"ZETTEL_P2", 64, 88}, {"ZETTEL_P3", 144, 91}, {"ZETTEL_P4", 208, 110}};

// Each tear runs inside the overlap of the two pieces it separates, so a
// piece's paper ends before its neighbour's picture starts to cover it.
constexpr double kTearCentre[] = {71, 147.5, 221};
// The furthest a tear may stray from its centre. The first stays within 66 to 76, inside the
// shared columns 64 to 79; a wider swing could push paper out of its own bitmap.
constexpr double kTearSwing[] = {5, 2.5, 9};

struct Outline {
  std::vector<double> top, bottom;                   // paper edge per window column
  std::vector<std::vector<double>> tears;            // per tear: x for each row
};

Outline make_outline() {
  Outline o;
  // The seed must stay fixed, because render_note builds the outline anew for each piece and the
  // edges have to meet. An added or removed draw shifts all that follow it.
  Lcg rng(1966);
  double t = 5, b = 95;
  for (int x = 0; x <= kWinW; ++x) {
    // A random walk: each column moves at most 0.8 from the last, so the edge is ragged without
    // jumps, and the clamp keeps it near the border.
    t = std::clamp(t + rng.range(-0.8, 0.8), 2.5, 7.0);
    b = std::clamp(b + rng.range(-0.8, 0.8), 93.0, 97.5);
    o.top.push_back(t);
    o.bottom.push_back(b);
  }
  for (int i = 0; i < 3; ++i) {
    std::vector<double> xs;
    double x = kTearCentre[i];
    for (int y = 0; y <= kWinH; ++y) {
      x += rng.range(-1.6, 1.6);
      // Pulls the tear back by 15 per cent of its distance, so it wanders about the centre and
      // does not stick at the clamp: at 75 with centre 71 it returns to 74.4.
      x += (kTearCentre[i] - x) * 0.15;
      x = std::clamp(x, kTearCentre[i] - kTearSwing[i], kTearCentre[i] + kTearSwing[i]);
      xs.push_back(x);
    }
    o.tears.push_back(xs);
  }
  return o;
}

// Path of the paper between the tears `from` and `to` (-1: outer edge).
void paper_path(cairo_t* cr, const Outline& o, int from, int to, double gap) {
  // The gap moves a torn side inwards, so two neighbours drawn with 0.8 lie 1.6 pixels apart.
  // Outer sides ignore it.
  auto left_at = [&](int y) { return from < 0 ? kPaperLeft + 0.5 : o.tears[size_t(from)][size_t(y)] + gap; };
  auto right_at = [&](int y) { return to < 0 ? kPaperRight + 0.5 : o.tears[size_t(to)][size_t(y)] - gap; };
  // Whole columns, used as indices into top and bottom. The path then runs clockwise: along the
  // top, down the right, back along the bottom and up the left.
  const int x0 = int(left_at(0)), x1 = int(right_at(0));
  cairo_move_to(cr, left_at(int(o.top[size_t(x0)])), o.top[size_t(x0)]);
  for (int x = x0; x <= x1; ++x) cairo_line_to(cr, x, o.top[size_t(x)]);
  for (int y = int(o.top[size_t(x1)]); y <= int(o.bottom[size_t(x1)]); ++y) cairo_line_to(cr, right_at(y), y);
  for (int x = x1; x >= x0; --x) cairo_line_to(cr, x, o.bottom[size_t(x)]);
  for (int y = int(o.bottom[size_t(x0)]); y >= int(o.top[size_t(x0)]); --y) cairo_line_to(cr, left_at(y), y);
  cairo_close_path(cr);
}

// Staff geometry: E4 on the bottom line, each step half a line spacing.
constexpr double kStaffTop = 30, kLine = 7;
// Steps count upwards while y grows downwards: E4 gives 58, the middle line (step 4) gives 44 and
// C4 (step -2) gives 65.
double step_y(int diatonic_from_e4) { return kStaffTop + 4 * kLine - diatonic_from_e4 * kLine / 2; }

void treble_clef(cairo_t* cr, double x) {
  const double g = step_y(2);  // the clef curls round the G line
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, x + 3, g + 22);
  cairo_curve_to(cr, x - 1, g + 22, x - 1, g + 17, x + 3, g + 17);
  cairo_move_to(cr, x + 3, g + 22);
  cairo_curve_to(cr, x + 7, g + 22, x + 8, g + 18, x + 7, g + 10);
  cairo_line_to(cr, x + 4, g - 24);
  cairo_curve_to(cr, x + 4, g - 31, x + 12, g - 30, x + 9, g - 21);
  cairo_curve_to(cr, x + 7, g - 14, x - 4, g - 8, x - 3, g + 1);
  cairo_curve_to(cr, x - 2, g + 8, x + 10, g + 9, x + 11, g + 2);
  cairo_curve_to(cr, x + 12, g - 4, x + 3, g - 6, x + 2, g);
  cairo_curve_to(cr, x + 1, g + 3, x + 4, g + 5, x + 6, g + 4);
  cairo_stroke(cr);
}

void note_head(cairo_t* cr, double x, double y) {
  // The unit circle becomes a tilted ellipse through the transform. Restoring before the fill is
  // fine, since the path is already fixed and is not part of the saved state.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 4.6, 3.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
}

struct MelodyNote {
  const char* letter;
  int step;  // diatonic steps above E4 (the bottom line)
  // Window column, chosen so that the head and its letter keep clear of the tears: 108 lies
  // between the second piece's limits of 76 and 145.
  double x;
};
// H4 D4 A4 C4: one note on each piece.
constexpr MelodyNote kMelody[] = {{"H", 4, 47}, {"D", -1, 108}, {"A", 3, 186}, {"C", -2, 264}};

void draw_ink(cairo_t* cr) {
  const double ink_r = 34, ink_g = 38, ink_b = 78;
  rgb(cr, int(ink_r), int(ink_g), int(ink_b));
  font(cr, "DejaVu Serif", 11, false, true);
  centred_text(cr, "Die Melodie des Tores", (kPaperLeft + kPaperRight) / 2.0, 19);
  cairo_set_line_width(cr, 0.9);
  for (int i = 0; i < 5; ++i) {
    const double y = kStaffTop + i * kLine + 0.5;
    cairo_move_to(cr, 14, y);
    // The right ends sit a fraction lower or higher in turn, so the staff is slightly uneven.
    cairo_line_to(cr, 300, y + (i % 2 ? 0.4 : -0.2));
  }
  cairo_stroke(cr);
  treble_clef(cr, 20);
  for (const MelodyNote& n : kMelody) {
    const double y = step_y(n.step);
    // One ledger line serves steps -2 and -3; a lower note would need another.
    if (n.step <= -2) {  // ledger line for C4
      cairo_set_line_width(cr, 1.0);
      cairo_move_to(cr, n.x - 8, step_y(-2) + 0.5);
      cairo_line_to(cr, n.x + 8, step_y(-2) + 0.5);
      cairo_stroke(cr);
    }
    note_head(cr, n.x, y);
    cairo_set_line_width(cr, 1.2);
    // A stem going down hangs from the left of the head, one going up rises from the right. The
    // offset 4.1 is just inside the head's half width of 4.6, so stem and head join.
    if (n.step >= 4) {  // stem down from the middle line up
      cairo_move_to(cr, n.x - 4.1, y + 1);
      cairo_line_to(cr, n.x - 4.1, y + 23);
    } else {
      cairo_move_to(cr, n.x + 4.1, y - 1);
      cairo_line_to(cr, n.x + 4.1, y - 23);
    }
    cairo_stroke(cr);
    font(cr, "DejaVu Serif", 17, true, true);
    centred_text(cr, n.letter, n.x, 88);
  }
  // Closing double bar.
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, 292.5, kStaffTop);
  cairo_line_to(cr, 292.5, kStaffTop + 4 * kLine);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.4);
  cairo_move_to(cr, 296.5, kStaffTop);
  cairo_line_to(cr, 296.5, kStaffTop + 4 * kLine);
  cairo_stroke(cr);
}

void paper_fill(cairo_t* cr) {
  // The gradient spans the whole window, not the piece, so the paper's shade carries on across a
  // tear. The path is kept for the rim, and the stroke then uses it up.
  gradient(cr, 0, 0, kWinW, kWinH, {{0, 0.98, 0.95, 0.86}, {1, 0.93, 0.88, 0.76}}, false);
  cairo_set_source_rgba(cr, 0.62, 0.52, 0.36, 0.7);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
}

// Draws the paper between two tears with the ink clipped to it, in window
// coordinates, on a white ground (white is keyed out in the window).
std::vector<Rgb> render_note(int from, int to, double gap) {
  const Outline outline = make_outline();
  Canvas cv(kWinW, kWinH);
  cairo_t* cr = cv.cr;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Hard paper edges: an anti-aliased rim would blend towards the keyed-out
  // white and leave a pale halo round each piece.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  paper_path(cr, outline, from, to, gap);
  cairo_save(cr);
  // The clip takes on the hard edge mode set above and keeps the path for paper_fill. It also
  // hides the outer half of the two-pixel rim and holds stains and ink inside the piece.
  cairo_clip_preserve(cr);
  paper_fill(cr);
  // Smoothing comes back on for stains and lettering; the clip made before keeps its hard edge.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // Foxing: paper that lay outdoors.
  Lcg rng(77);
  for (int i = 0; i < 40; ++i) {
    cairo_set_source_rgba(cr, 0.6, 0.45, 0.2, rng.range(0.03, 0.09));
    cairo_arc(cr, rng.range(10, 305), rng.range(5, 95), rng.range(1, 4), 0, 2 * M_PI);
    cairo_fill(cr);
  }
  draw_ink(cr);
  cairo_restore(cr);
  return surface_pixels(cv.surface.get());
}

// Columns past the window's right edge come out white instead of reading into the next row. left
// must not be negative.
std::vector<Rgb> crop(const std::vector<Rgb>& px, int left, int width) {
  std::vector<Rgb> out;
  for (int y = 0; y < kWinH; ++y)
    for (int x = left; x < left + width; ++x)
      out.push_back(x < kWinW ? px[size_t(y) * kWinW + size_t(x)] : Rgb{255, 255, 255});
  return out;
}

}  // namespace

// The icon: a green P on a brown stone, drawn afresh at each size.
std::vector<uint8_t> icon_rgba(int size) {
  // A new ARGB32 surface is fully transparent, and the corners outside the rounded stone stay so.
  Canvas cv(size, size, CAIRO_FORMAT_ARGB32);
  cairo_t* cr = cv.cr;
  // The design is laid out on a 32-pixel square; k is 0.5 for the 16-pixel icon, where the rim
  // would be 0.6 wide and is held at 1.
  const double k = size / 32.0;
  rounded_rect(cr, 1 * k, 1 * k, 30 * k, 30 * k, 6 * k);
  gradient(cr, 0, 0, size, size, {{0, 0.55, 0.38, 0.22}, {1, 0.28, 0.17, 0.08}}, false);
  rgb(cr, 30, 18, 8);
  cairo_set_line_width(cr, std::max(1.0, 1.2 * k));
  cairo_stroke(cr);
  font(cr, "DejaVu Serif", 26 * k, true);
  shadowed_text(cr, "P", 16 * k, 25 * k, k, Rgb{10, 45, 10}, 1.0, Rgb{110, 220, 90});
  return surface_rgba(cv.surface.get());
}

std::vector<NamedFile> small_pictures() {
  std::vector<NamedFile> out;
  out.push_back({"ZETTEL_BUTTON.bmp", notes_button()});
  out.push_back({"BEENDEN_GLYPH.bmp", quit_glyph()});
  out.push_back({"LOADING.bmp", loading_picture()});
  for (int i = 0; i < 4; ++i) {
    // Piece i lies between tears i - 1 and i, with -1 for an outer edge: the first gets (-1, 0),
    // the last (2, -1).
    std::vector<Rgb> px = render_note(i - 1, i < 3 ? i : -1, 0.8);
    out.push_back({std::string(kPieces[i].name) + ".bmp",
                   bmp_24(kPieces[i].width, kWinH, crop(px, kPieces[i].left, kPieces[i].width))});
  }
  std::vector<Rgb> whole = render_note(-1, -1, 0);
  out.push_back({"ZETTEL_GESAMT.bmp", bmp_24(300, kWinH, crop(whole, kPaperLeft, 300))});
  return out;
}

NamedFile main_icon() {
  const int sizes[] = {32, 16};
  Bytes b;
  put_u16(b, 0);
  put_u16(b, 1);  // icon
  // The image count, which must match sizes, as must the 2 in the first offset below.
  put_u16(b, 2);
  std::vector<Bytes> images;
  for (int size : sizes) {
    const std::vector<uint8_t> rgba = icon_rgba(size);
    // Mask rows are padded to 32 bits: 16 pixels need 2 bytes but take 4.
    const uint32_t mask_stride = uint32_t(((size + 31) / 32) * 4);
    Bytes img;
    put_u32(img, 40);
    put_u32(img, uint32_t(size));
    // Twice the height, because the colour rows and the mask rows are counted together.
    put_u32(img, uint32_t(size * 2));
    put_u16(img, 1);
    put_u16(img, 32);
    put_u32(img, 0);
    put_u32(img, uint32_t(size * size * 4) + mask_stride * uint32_t(size));
    for (int i = 0; i < 4; ++i) put_u32(img, 0);
    // Rows are stored bottom-up, and the bytes turn from RGBA into BGRA.
    for (int y = size - 1; y >= 0; --y)
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
        img.insert(img.end(), {p[2], p[1], p[0], p[3]});
      }
    for (int y = size - 1; y >= 0; --y) {
      for (uint32_t byte = 0; byte < mask_stride; ++byte) {
        uint8_t v = 0;
        for (int i = 0; i < 8; ++i) {
          const int x = int(byte) * 8 + i;
          // The bit marks a fully transparent pixel. The test on x comes first, so padding bits
          // never read beyond the row and stay 0.
          if (x < size && rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] == 0) v |= uint8_t(0x80 >> i);
        }
        img.push_back(v);
      }
    }
    images.push_back(std::move(img));
  }
  // Image data begins after the 6-byte header and two 16-byte entries, at 38. The 32-pixel image
  // takes 40 + 4096 + 128 = 4264 bytes, so the second starts at 4302.
  uint32_t offset = 6 + 16 * 2;
  for (size_t i = 0; i < images.size(); ++i) {
    b.push_back(uint8_t(sizes[i]));
    b.push_back(uint8_t(sizes[i]));
    b.push_back(0);
    b.push_back(0);
    put_u16(b, 1);
    put_u16(b, 32);
    put_u32(b, uint32_t(images[i].size()));
    put_u32(b, offset);
    offset += uint32_t(images[i].size());
  }
  for (const Bytes& img : images) b.insert(b.end(), img.begin(), img.end());
  return {"MAINICON.ico", b};
}

}  // namespace assets
