/*
 * Holds the drawing layer: colour conversion, font properties, the canvas and the bitmaps. A
 * canvas draws into a pixmap it does not own, adding its offset to the coordinates it is given and
 * cutting the result to its clip rectangle and the pixmap. Bitmaps named from the built-in
 * resources keep only a reference to their bytes until the pixels are wanted, and can drop the
 * pixels again as long as nobody has changed them. Bitmaps loaded from bytes or data files are
 * decoded at once and counted against a shared budget. Whatever replaces a bitmap's image must
 * bind its canvas again.
 */
#include "platform/toolkit/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/datafile.h"
#include "platform/toolkit/bmp.h"
#include "platform/core/resources.h"
#include "platform/toolkit/streaming.h"
#include "platform/toolkit/text.h"

using plat::Pixel;
using plat::Pixmap;
using plat::Rect;

// ---- colours ---------------------------------------------------------------------

namespace {

struct NamedColor {
  const char* name;
  TColor color;
};
// Searched in both directions, from the top. Where two names share a value, ColorToIdent gives the
// one listed first.
constexpr NamedColor kColorNames[] = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
    {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
    {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
    {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
    {"clWhite", clWhite},     {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight}, {"clBtnText", clBtnText}, {"clWindow", clWindow},
    {"clWindowText", clWindowText}, {"clNone", clNone},
};

}  // namespace

// A negative value is a system colour whose low byte is its index: 0x8000000F gives the button
// face grey, and an index without a case gives black. Other values hold red in the lowest byte, so
// 0x00FF8000 is red 0, green 128, blue 255.
Pixel ColorToPixel(TColor c) {
  if (c < 0) {
    switch (uint32_t(c) & 0xFF) {
      case 0x0F: return plat::rgb(192, 192, 192);  // button face
      case 0x10: return plat::rgb(128, 128, 128);  // button shadow
      case 0x14: return plat::rgb(255, 255, 255);  // button highlight
      case 0x15: return plat::rgb(0, 0, 0);        // dark shadow
      case 0x16: return plat::rgb(223, 223, 223);  // light
      case 0x05: return plat::rgb(255, 255, 255);  // window
      case 0x02: return plat::rgb(0, 0, 128);      // active caption
      case 0x09: return plat::rgb(255, 255, 255);  // caption text
      default: return plat::rgb(0, 0, 0);
    }
  }
  return plat::rgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
}

// The result is a plain colour and never a system one: the button face turned into a pixel and
// back comes out as 0xC0C0C0.
TColor PixelToColor(Pixel p) { return TColor(plat::red(p) | (plat::green(p) << 8) | (plat::blue(p) << 16)); }

// Matches the exact spelling, case included, and leaves out untouched when the name is unknown.
bool ColorFromIdent(const std::string& name, TColor& out) {
  for (const auto& n : kColorNames) {
    if (name == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

std::string ColorToIdent(TColor c) {
  for (const auto& n : kColorNames) {
    if (n.color == c) return n.name;
  }
  return {};
}

// ---- fonts -------------------------------------------------------------------------

namespace {
std::string FontName(TFont* f) { return f->Name; }
void SetFontName(TFont* f, const std::string& s) { f->Name = s; }
int64_t FontHeight(TFont* f) { return f->Height; }
void SetFontHeight(TFont* f, int64_t v) { f->Height = int(v); }
int64_t FontCharset(TFont* f) { return f->Charset; }
void SetFontCharset(TFont* f, int64_t v) { f->Charset = int(v); }

// The position in this list is the bit in TFont::Style, so the order must not change.
const char* kStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

PropInfo FontStyleProp() {
  const std::vector<std::string> names(std::begin(kStyleNames), std::end(kStyleNames));
  return props::Set<TFont>(
      "Style",
      [names](TFont* f) {
        SetValue set;
        // A Style of 5 has bits 0 and 2 set and gives fsBold and fsUnderline.
        for (size_t i = 0; i < names.size(); ++i) {
          if (f->Style & (1u << i)) set.push_back(names[i]);
        }
        return set;
      },
      [names](TFont* f, const SetValue& set) {
        // Built from zero, so the given set replaces the old style instead of adding to it.
        unsigned style = 0;
        for (const std::string& s : set) style |= 1u << (std::find(names.begin(), names.end(), s) - names.begin());
        f->Style = style;
      },
      {}, names);
}
}  // namespace

const ClassInfo& TFont::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TFont";
    i.parent = &TPersistent::StaticClass();
    i.props = {props::Int<TFont>("Charset", FontCharset, SetFontCharset, 1),
               props::ColorProp(
                   "Color", [](TPersistent* o) { return static_cast<TFont*>(o)->Color; },
                   [](TPersistent* o, TColor c) { static_cast<TFont*>(o)->Color = c; }, clWindowText),
               props::Int<TFont>("Height", FontHeight, SetFontHeight, -11),
               props::Str<TFont>("Name", FontName, SetFontName, "MS Sans Serif"), FontStyleProp()};
    return i;
  }();
  return info;
}

PropInfo props::ColorProp(std::string name, std::function<TColor(TPersistent*)> get,
                          std::function<void(TPersistent*, TColor)> set, std::optional<TColor> def) {
  PropInfo p;
  p.name = name;
  // A colour may be given as a number or as one of the listed names; any other kind of value is
  // refused as the wrong type.
  p.read = [name, set](TPersistent* o, const Value& v, TReader&) {
    if (auto* i = std::get_if<int64_t>(&v)) {
      set(o, TColor(*i));
      return;
    }
    if (auto* id = std::get_if<Ident>(&v)) {
      TColor c;
      if (!ColorFromIdent(id->name, c)) throw EDefinitionError("Unbekannte Farbe " + id->name);
      set(o, c);
      return;
    }
    props::WrongType(name, "eine Farbe");
  };
  p.write = [get, def](TPersistent* o) -> std::optional<Value> {
    TColor c = get(o);
    // The default is left out. Any other colour is written by name if it has one, otherwise as a
    // number, and the reader takes both.
    if (def && c == *def) return std::nullopt;
    std::string id = ColorToIdent(c);
    if (!id.empty()) return Value(Ident{id});
    return Value(int64_t(c));
  };
  return p;
}

// ---- canvas -------------------------------------------------------------------------

void TCanvas::Blend(int x, int y, Pixel p) {
  int ax = x + ox_, ay = y + oy_;
  // Both tests are needed, because the clip rectangle may reach beyond the pixmap. The pixel then
  // replaces the old one without any mixing.
  if (!target_ || !clip_.contains(ax, ay) || !target_->contains(ax, ay)) return;
  target_->at(ax, ay) = p;
}

// Covers x1 up to but not including x2. Dashes are three pixels on and three off, counted from x1:
// from 0 to 9, pixels 0 to 2 and 6 to 8 are set.
void TCanvas::Span(int x1, int x2, int y, Pixel p, bool dashed) {
  for (int x = x1; x < x2; ++x) {
    if (!dashed || ((x - x1) / 3) % 2 == 0) Blend(x, y, p);
  }
}

void TCanvas::FillRect(const Rect& r) {
  if (!target_ || Brush.Style == bsClear) return;
  Rect a{r.left + ox_, r.top + oy_, r.right + ox_, r.bottom + oy_};
  // Cut once for the whole rectangle, so the rows can be filled without testing each pixel.
  a = a.intersect(clip_).intersect(target_->bounds());
  Pixel p = ColorToPixel(Brush.Color);
  for (int y = a.top; y < a.bottom; ++y) {
    std::fill_n(&target_->at(a.left, y), a.width(), p);
  }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  // Only the inside is filled, so the gaps of a dashed border keep what was there before. For
  // 0,0,10,10 the border lies on 0 and 9 and the filling covers 1 to 8.
  if (Brush.Style != bsClear) FillRect(Rect{x1 + 1, y1 + 1, x2 - 1, y2 - 1});
  if (Pen.Style == psClear) return;
  Pixel p = ColorToPixel(Pen.Color);
  bool dashed = Pen.Style != psSolid;
  Span(x1, x2, y1, p, dashed);
  Span(x1, x2, y2 - 1, p, dashed);
  for (int y = y1; y < y2; ++y) {
    if (!dashed || ((y - y1) / 3) % 2 == 0) {
      Blend(x1, y, p);
      Blend(x2 - 1, y, p);
    }
  }
}

// Bresenham's line with dy kept negative, so one error value serves all directions. The end point
// itself is not drawn, as in Windows: from 0,0 to 3,1 the pixels are 0,0 then 1,0 then 2,1.
void TCanvas::LineTo(int x, int y) {
  Pixel p = ColorToPixel(Pen.Color);
  int dx = std::abs(x - px_), dy = -std::abs(y - py_);
  int sx = px_ < x ? 1 : -1, sy = py_ < y ? 1 : -1, err = dx + dy;
  int cx = px_, cy = py_;
  while (cx != x || cy != y) {
    Blend(cx, cy, p);
    // Taken before either step, so both tests see the same error and a diagonal move can happen in
    // a single pass.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
  // The pen moves to the end point, so the next LineTo goes on from there and draws the pixel this
  // one left out.
  px_ = x;
  py_ = y;
}

void TCanvas::SetPixel(int x, int y, TColor c) { Blend(x, y, ColorToPixel(c)); }

// The clip rectangle limits drawing only, so pixels outside it can still be read; clNone is
// returned for points outside the pixmap.
TColor TCanvas::GetPixel(int x, int y) const {
  int ax = x + ox_, ay = y + oy_;
  if (!target_ || !target_->contains(ax, ay)) return clNone;
  return PixelToColor(target_->at(ax, ay));
}

namespace {

// Copies (and scales when the sizes differ) src_rect of src into dest_rect,
// in destination coordinates already offset; `map` may replace pixels.
template <class Map>
void Blit(Pixmap& dst, const Rect& clip, const Rect& dest, const Pixmap& src, const Rect& source, Map map) {
  if (dest.empty() || source.empty() || src.empty()) return;
  Rect vis = dest.intersect(clip).intersect(dst.bounds());
  if (vis.empty()) return;
  const bool scaled = dest.width() != source.width() || dest.height() != source.height();
  // Each column's source column, worked out once for all rows; -1 lies outside the source.
  std::vector<int> columns(size_t(vis.width()));
  for (int x = vis.left; x < vis.right; ++x) {
    // Measured from the edge of the full destination, not of the visible part, so clipping does
    // not shift the picture. With 100 source columns on 200, offset 51 reads column 25. The
    // product is 64 bits wide so that large sizes do not overflow it.
    const int sx = scaled ? source.left + int(int64_t(x - dest.left) * source.width() / dest.width())
                          : source.left + (x - dest.left);
    columns[size_t(x - vis.left)] = sx < 0 || sx >= src.width ? -1 : sx;
  }
  for (int y = vis.top; y < vis.bottom; ++y) {
    int sy = scaled ? source.top + int(int64_t(y - dest.top) * source.height() / dest.height()) : source.top + (y - dest.top);
    // Rows and columns that fall outside the source leave the target as it was.
    if (sy < 0 || sy >= src.height) continue;
    const Pixel* from = &src.pixels[size_t(sy) * size_t(src.width)];
    Pixel* to = &dst.pixels[size_t(y) * size_t(dst.width) + size_t(vis.left)];
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] >= 0) to[i] = map(from[columns[i]]);
    }
  }
}

Rect Offset(const Rect& r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

namespace {

// Pixels from outside (a film's) may come with their unused top byte set; it
// is cleared on the way, four pixels at a time.
void CopyPixels(const Pixel* from, Pixel* to, int n) {
  using Quad = uint32_t __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Quad q;
    // Copied through memcpy because the rows need not be aligned to 16 bytes.
    std::memcpy(&q, from + i, sizeof q);
    q &= 0xFFFFFFu;
    std::memcpy(to + i, &q, sizeof q);
  }
  // The up to three pixels left over; with n = 10, two groups of four are followed by two single
  // pixels.
  for (; i < n; ++i) to[i] = from[i] & 0xFFFFFFu;
}

}  // namespace

void StretchPixels(const Pixmap& src, Pixmap& target, const Rect& dest, const Rect& clip) {
  const int ox = dest.left, oy = dest.top, w = dest.width(), h = dest.height();
  if (src.empty() || w <= 0 || h <= 0) return;
  const Rect area = dest.intersect(clip).intersect(target.bounds());
  if (area.empty()) return;
  // Every frame of a film and every stretched picture passes here: the source column of each target
  // column once, then rows by pointer. Runs of neighbouring source columns
  // are copied whole: a film a pixel narrower than its display is two runs
  // a row.
  std::vector<int> columns(size_t(area.width()));
  // The offset is at most w - 1, so the result stays below src.width and needs no test later. Four
  // source columns on eight give 0,0,1,1,2,2,3,3.
  for (int x = area.left; x < area.right; ++x) columns[size_t(x - area.left)] = int(int64_t(x - ox) * src.width / w);
  struct Run {
    int to, from, length;
  };
  std::vector<Run> runs;
  for (int i = 0; i < area.width(); ++i) {
    const int col = columns[size_t(i)];
    // A column that continues the last run lengthens it. Columns 0,1,2,4,5 become a run of three
    // from 0 and a run of two from 4.
    if (!runs.empty() && runs.back().from + runs.back().length == col) {
      ++runs.back().length;
    } else {
      runs.push_back({i, col, 1});
    }
  }
  // Runs are used only when they average at least four pixels. Doubling 320 columns to 640 gives
  // 321 short runs, and 321 times 4 exceeds 640, so that picture is copied pixel by pixel.
  const bool by_runs = runs.size() * 4 <= size_t(area.width());
  for (int y = area.top; y < area.bottom; ++y) {
    // The source row is found like the columns, from the offset within the full destination, so no
    // range test is needed here either.
    const Pixel* from = &src.pixels[size_t(int64_t(y - oy) * src.height / h) * size_t(src.width)];
    Pixel* to = &target.at(area.left, y);
    if (by_runs) {
      for (const Run& r : runs) CopyPixels(from + r.from, to + r.to, r.length);
    } else {
      for (int i = 0; i < area.width(); ++i) to[i] = from[columns[size_t(i)]] & 0xFFFFFFu;
    }
  }
}


void TCanvas::Draw(int x, int y, const TBitmap* bmp) {
  if (!target_ || !bmp || bmp->Empty()) return;
  Rect dest{x + ox_, y + oy_, x + ox_ + bmp->Width(), y + oy_ + bmp->Height()};
  Blit(*target_, clip_, dest, bmp->Image(), bmp->Image().bounds(), [](Pixel p) { return p; });
}

void TCanvas::StretchDraw(const Rect& r, const TBitmap* bmp) {
  if (!target_ || !bmp || bmp->Empty()) return;
  StretchPixels(bmp->Image(), *target_, Offset(r, ox_, oy_), clip_);
}

void TCanvas::CopyRect(const Rect& dest, const TCanvas& src, const Rect& source) {
  if (!target_ || !src.target_) return;
  // The source rectangle is in the source canvas's coordinates.
  Rect s = Offset(source, src.ox_, src.oy_);
  if (target_ == src.target_) {
    // Source and target may overlap within one pixmap. Without the copy, moving an area to the
    // right would read pixels that this same blit had just overwritten.
    Pixmap copy = *src.target_;
    Blit(*target_, clip_, Offset(dest, ox_, oy_), copy, s, [](Pixel p) { return p; });
    return;
  }
  Blit(*target_, clip_, Offset(dest, ox_, oy_), *src.target_, s, [](Pixel p) { return p; });
}

// Pixels equal to color are painted in the brush colour rather than left out, so the background
// does not show through. Only an exact match counts.
void TCanvas::BrushCopy(const Rect& dest, const TBitmap* bmp, const Rect& source, TColor color) {
  if (!target_ || !bmp || bmp->Empty()) return;
  const Pixel key = ColorToPixel(color);
  const Pixel brush = ColorToPixel(Brush.Color);
  Blit(*target_, clip_, Offset(dest, ox_, oy_), bmp->Image(), source,
       [key, brush](Pixel p) { return p == key ? brush : p; });
}

namespace {
plat::text::Font ToTextFont(const TFont& f) {
  plat::text::Font t;
  t.family = f.Name;
  t.height = f.Height;
  t.bold = f.Style & fsBold;
  t.italic = f.Style & fsItalic;
  t.underline = f.Style & fsUnderline;
  t.color = ColorToPixel(f.Color);
  return t;
}
}  // namespace

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!target_) return;
  plat::text::Font f = ToTextFont(Font);
  if (Brush.Style != bsClear) {
    auto e = plat::text::measure(f, text);
    // FillRect adds the canvas offset itself and so gets canvas coordinates, while the text call
    // below needs the offset added beforehand.
    FillRect(Rect{x, y, x + e.width, y + e.height});
  }
  plat::text::draw(*target_, x + ox_, y + oy_, f, text, clip_);
}

Rect TCanvas::TextExtent(const std::string& text) const {
  auto e = plat::text::measure(ToTextFont(Font), text);
  return Rect{0, 0, e.width, e.height};
}

// ---- bitmaps ------------------------------------------------------------------------

namespace {
size_t g_picture_bytes = 0;  // pictures are made on the user-interface thread only
// Declared ahead because LoadFromBytes uses it before its definition.
bool PeekBmp(std::span<const uint8_t> b, int& w, int& h, int& bpp);
}  // namespace

// Replaces this picture's share of the total instead of adding to it. With a total of 1000 of
// which 300 are its own, setting 500 gives 1200.
void PictureCharge::Set(size_t bytes) {
  g_picture_bytes = g_picture_bytes - bytes_ + bytes;
  bytes_ = bytes;
}

size_t PictureCharge::Total() { return g_picture_bytes; }

TBitmap::TBitmap() = default;
// The canvas is left out on purpose: it is bound to the other bitmap's image, and the copy makes
// its own when asked. The byte ranges are copied as references, so both bitmaps read the same
// resource.
TBitmap::TBitmap(const TBitmap& o)
    : TPersistent(), image_(o.image_), bpp_(o.bpp_), resource_(o.resource_), lazy_(o.lazy_), source_(o.source_),
      lazy_w_(o.lazy_w_), lazy_h_(o.lazy_h_), charge_(o.charge_) {}
TBitmap& TBitmap::operator=(const TBitmap& o) {
  // Goes through Assign so that a canvas this bitmap already has is bound to the new image.
  if (this != &o) Assign(&o);
  return *this;
}

const ClassInfo& TBitmap::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TBitmap";
    i.parent = &TPersistent::StaticClass();
    return i;
  }();
  return info;
}

// Decodes a resource picture on first use; with nothing waiting it returns at once.
void TBitmap::Materialize() const {
  if (lazy_.empty()) return;
  std::span<const uint8_t> bytes = lazy_;
  // Emptied before decoding, so a picture that fails is not tried again at each use.
  lazy_ = {};
  try {
    image_ = plat::decode_bmp(bytes).image;
  } catch (const EInvalidGraphic&) {
    image_ = Pixmap();  // a broken built-in draws nothing, like a missing one
  }
  // Decoded, the file's bytes are not read again until the picture is
  // forgotten, and over a tour they would add up to every room's.
  plat::release_builtin_pages(bytes);
}

// Only a decoded picture whose source bytes are still known can be given up; for one loaded from a
// file, or still undecoded, this is 0.
size_t TBitmap::ForgettableBytes() const {
  return !source_.empty() && lazy_.empty() ? image_.pixels.size() * sizeof(Pixel) : 0;
}

void TBitmap::Forget() {
  if (ForgettableBytes() == 0) return;
  image_ = Pixmap();
  // Puts the bitmap back to its state before decoding, and the next Materialize brings the same
  // pixels back.
  lazy_ = source_;
}

void TBitmap::Rebind() {
  // The canvas keeps the bounds it was bound with, so it must be told whenever the image changes
  // size.
  if (canvas_) canvas_->Bind(&image_, 0, 0, image_.bounds());
}

TCanvas& TBitmap::Canvas() {
  Materialize();
  // The caller may draw on the pixels. Forgetting the source keeps Forget from throwing such
  // changes away and decoding the original again.
  source_ = {};
  if (!canvas_) canvas_ = std::make_unique<TCanvas>();
  canvas_->Bind(&image_, 0, 0, image_.bounds());
  return *canvas_;
}

// Keeps the left part of the picture and fills new columns with white: going from 10 to 15 wide,
// columns 0 to 9 stay and 10 to 14 are white. It has to decode first, since the size compared is
// that of the decoded image.
void TBitmap::SetWidth(int w) {
  Materialize();
  if (w == image_.width) return;
  Pixmap n(w, image_.height, plat::rgb(255, 255, 255));
  for (int y = 0; y < n.height; ++y)
    for (int x = 0; x < std::min(w, image_.width); ++x) n.at(x, y) = image_.at(x, y);
  image_ = std::move(n);
  // Only a picture already counted is counted again at its new size; one from the resources stays
  // uncounted.
  if (charge_.Bytes() > 0) charge_.Set(image_.pixels.size() * sizeof(Pixel));
  // The pixels no longer match the resource. With the name gone, WritePictureValue saves the
  // pixels themselves.
  resource_.clear();
  source_ = {};
  Rebind();
}

// Works like SetWidth, keeping the upper rows and filling any new ones below with white.
void TBitmap::SetHeight(int h) {
  Materialize();
  if (h == image_.height) return;
  Pixmap n(image_.width, h, plat::rgb(255, 255, 255));
  for (int y = 0; y < std::min(h, image_.height); ++y)
    for (int x = 0; x < n.width; ++x) n.at(x, y) = image_.at(x, y);
  image_ = std::move(n);
  if (charge_.Bytes() > 0) charge_.Set(image_.pixels.size() * sizeof(Pixel));
  resource_.clear();
  source_ = {};
  Rebind();
}

// A null bitmap clears this one. A picture not yet decoded is taken over in that state, and each
// of the two then decodes for itself.
void TBitmap::Assign(const TBitmap* other) {
  if (!other) {
    Clear();
    return;
  }
  if (other == this) return;
  image_ = other->image_;
  bpp_ = other->bpp_;
  resource_ = other->resource_;
  lazy_ = other->lazy_;
  source_ = other->source_;
  lazy_w_ = other->lazy_w_;
  lazy_h_ = other->lazy_h_;
  charge_ = other->charge_;
  Rebind();
}

void TBitmap::Clear() {
  image_ = Pixmap();
  charge_.Set(0);
  lazy_ = {};
  source_ = {};
  resource_.clear();
  Rebind();
}

void TBitmap::LoadFromBytes(const uint8_t* data, size_t size) {
  // Checked against the budget before anything is decoded; this bitmap's
  // own pixels go when the new ones come.
  int w = 0, h = 0, bpp = 0;
  const std::span<const uint8_t> file(data, size);
  // This bitmap's present charge is taken off first because its pixels are about to be replaced. A
  // 1000 by 1000 picture needs 4,000,000 bytes whatever its depth in the file. If the headers
  // cannot be read, the decoder is left to judge the file.
  if (PeekBmp(file, w, h, bpp) &&
      PictureCharge::Total() - charge_.Bytes() + uint64_t(w) * uint64_t(h) * sizeof(Pixel) > kPictureBudget)
    throw EInvalidGraphic("Bitmap ist ungültig");
  // If this throws, nothing has been changed yet and the bitmap keeps its old picture.
  plat::DecodedBitmap d = plat::decode_bmp(file);
  image_ = std::move(d.image);
  charge_.Set(image_.pixels.size() * sizeof(Pixel));
  bpp_ = d.bits_per_pixel;
  lazy_ = {};
  source_ = {};
  resource_.clear();
  Rebind();
}

void TBitmap::LoadFromFile(const std::string& name) {
  // A file larger than the pictures' budget cannot decode within it.
  auto bytes = plat::read_data_file(name, kPictureBudget);
  if (!bytes) throw EInvalidGraphic("Bitmap ist ungültig");
  LoadFromBytes(bytes->data(), bytes->size());
}

namespace {

// Size and depth from a BMP file's headers, without its pixels.
bool PeekBmp(std::span<const uint8_t> b, int& w, int& h, int& bpp) {
  auto u16 = [&](size_t o) { return int(b[o] | (b[o + 1] << 8)); };
  auto i32 = [&](size_t o) { return int32_t(uint32_t(b[o]) | (uint32_t(b[o + 1]) << 8) | (uint32_t(b[o + 2]) << 16) | (uint32_t(b[o + 3]) << 24)); };
  // 26 bytes are the file header of 14 and the short info header of 12. The longer header has its
  // depth at 28, which is why that branch asks for 30.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
  int header = i32(14);
  // The short header stores width and height as unsigned 16-bit numbers, the others as signed
  // 32-bit ones.
  if (header == 12) {
    w = u16(18);
    h = u16(20);
    bpp = u16(24);
  } else {
    if (b.size() < 30) return false;
    w = i32(18);
    h = i32(22);
    bpp = u16(28);
  }
  // A negative height marks rows stored from the top down; the picture is just as high.
  if (h < 0) h = -h;
  return w > 0 && h > 0;
}

}  // namespace

// Reads only the headers, so size and depth are known at once and decoding waits for Materialize.
// A name that is missing or has unusable headers leaves the bitmap empty and returns false.
bool TBitmap::LoadFromResourceName(const std::string& name) {
  auto bytes = plat::find_resource(name);
  int w = 0, h = 0, bpp = 0;
  if (bytes.empty() || !PeekBmp(bytes, w, h, bpp)) {
    Clear();
    return false;
  }
  image_ = Pixmap();
  // Built-in pictures do not count against the budget, so any earlier charge is given back.
  charge_.Set(0);
  lazy_ = bytes;
  // The same bytes twice: lazy_ is used up by decoding, while source_ stays so that Forget can
  // return to it. Neither owns them, so they must outlive the bitmap.
  source_ = bytes;
  lazy_w_ = w;
  lazy_h_ = h;
  bpp_ = bpp;
  resource_ = name;
  Rebind();
  return true;
}

std::vector<uint8_t> TBitmap::SaveToBytes() const { return plat::encode_bmp24(Image()); }

// A string names a built-in picture and binary data is a whole BMP file; empty data means no
// picture. An unknown name is an error here, although LoadFromResourceName itself only returns
// false.
void ReadPictureValue(TBitmap* bmp, const Value& v, const std::string& prop) {
  if (auto* name = std::get_if<std::string>(&v)) {
    if (!bmp->LoadFromResourceName(*name)) {
      throw EDefinitionError("Das Bild " + *name + " ist nicht eingebaut");
    }
    return;
  }
  if (auto* bytes = std::get_if<Binary>(&v)) {
    if (bytes->empty()) {
      bmp->Clear();
      return;
    }
    bmp->LoadFromBytes(bytes->data(), bytes->size());
    return;
  }
  props::WrongType(prop, "einen Bildnamen oder Bilddaten");
}

// The counterpart of ReadPictureValue: an empty bitmap is left out, one that still has its
// resource name is written by name, and any other as a 24-bit BMP file.
std::optional<Value> WritePictureValue(const TBitmap* bmp) {
  if (bmp->Empty()) return std::nullopt;
  if (!bmp->ResourceName().empty()) return Value(bmp->ResourceName());
  return Value(bmp->SaveToBytes());
}

const ClassInfo& TPicture::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TPicture";
    i.parent = &TPersistent::StaticClass();
    return i;
  }();
  return info;
}


// Draws width rings, each one pixel further in, and returns what is left inside: 0,0,10,10 with
// width 2 gives 2,2,8,8. The canvas is left with its pen colour and position changed.
Rect Frame3D(TCanvas& c, Rect r, TColor top_left, TColor bottom_right, int width) {
  for (int i = 0; i < width; ++i) {
    c.Pen.Color = top_left;
    c.MoveTo(r.left, r.bottom - 1);
    c.LineTo(r.left, r.top);
    c.LineTo(r.right - 1, r.top);
    // The light line stops short of the top right corner, so that pixel is drawn by the dark line
    // starting there. In the same way the dark line stops before the bottom left corner, which
    // stays light.
    c.Pen.Color = bottom_right;
    c.LineTo(r.right - 1, r.bottom - 1);
    c.LineTo(r.left, r.bottom - 1);
    r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  return r;
}
