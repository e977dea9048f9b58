#pragma once
// Colours, fonts, brushes, pens, bitmaps and canvases.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/toolkit/classes.h"
#include "platform/core/pixmap.h"

// Toolkit colours: red in the low byte, blue in the high byte. Negative values
// (and 0x80000000 | n) are system colours.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = TColor(0x8000000F);
constexpr TColor clBtnShadow = TColor(0x80000010);
constexpr TColor clBtnHighlight = TColor(0x80000014);
constexpr TColor clBtnText = TColor(0x80000012);
constexpr TColor clWindow = TColor(0x80000005);
constexpr TColor clWindowText = TColor(0x80000008);
constexpr TColor clNone = 0x1FFFFFFF;

// The pixel a toolkit colour stands for; system colours take the classic grey scheme.
plat::Pixel ColorToPixel(TColor c);
TColor PixelToColor(plat::Pixel p);
// Reads "clBtnFace" or a number; names for writing.
bool ColorFromIdent(const std::string& name, TColor& out);
std::string ColorToIdent(TColor c);

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont : public TPersistent {
 public:
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  unsigned Style = 0;
  int Charset = 1;
  void Assign(const TFont& o) { Name = o.Name; Height = o.Height; Color = o.Color; Style = o.Style; Charset = o.Charset; }
};

class TBrush : public TPersistent {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TPen : public TPersistent {
 public:
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
};

class TBitmap;

// Draws into a pixmap through an origin and a clip, as a control's canvas does.
class TCanvas : public TObject {
 public:
  const char* ClassName() const override { return "TCanvas"; }
  TCanvas() = default;
  TCanvas(plat::Pixmap* target, int origin_x, int origin_y, plat::Rect clip)
      : target_(target), ox_(origin_x), oy_(origin_y), clip_(clip) {}
  void Bind(plat::Pixmap* target, int origin_x, int origin_y, plat::Rect clip) {
    target_ = target;
    ox_ = origin_x;
    oy_ = origin_y;
    clip_ = clip;
  }

  TBrush Brush;
  TPen Pen;
  TFont Font;

  void FillRect(const plat::Rect& r);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Draw(int x, int y, const TBitmap* bmp);
  void StretchDraw(const plat::Rect& r, const TBitmap* bmp);
  void CopyRect(const plat::Rect& dest, const TCanvas& src, const plat::Rect& source);
  // Copies bmp's source rectangle with every pixel of `color` replaced by Brush.Color.
  void BrushCopy(const plat::Rect& dest, const TBitmap* bmp, const plat::Rect& source, TColor color);
  void TextOut(int x, int y, const std::string& text);
  plat::Rect TextExtent(const std::string& text) const;
  void SetPixel(int x, int y, TColor c);
  TColor GetPixel(int x, int y) const;
  void MoveTo(int x, int y) { px_ = x; py_ = y; }
  void LineTo(int x, int y);

  plat::Pixmap* Target() const { return target_; }
  int OriginX() const { return ox_; }
  int OriginY() const { return oy_; }
  plat::Rect Clip() const { return clip_; }

 private:
  void Blend(int x, int y, plat::Pixel p);
  void Span(int x1, int x2, int y, plat::Pixel p, bool dashed);
  plat::Pixmap* target_ = nullptr;
  int ox_ = 0, oy_ = 0;
  plat::Rect clip_;
  int px_ = 0, py_ = 0;
};

// Pictures loaded from files hold at most this many bytes of pixels
// together; one that would go past it is refused as invalid. The game's own
// hold a few megabytes.
constexpr size_t kPictureBudget = size_t(64) << 20;

// The bytes of a bitmap's pixels that count against kPictureBudget.
class PictureCharge {
 public:
  PictureCharge() = default;
  PictureCharge(const PictureCharge& o) { Set(o.bytes_); }
  PictureCharge& operator=(const PictureCharge& o) {
    Set(o.bytes_);
    return *this;
  }
  ~PictureCharge() { Set(0); }
  void Set(size_t bytes);
  size_t Bytes() const { return bytes_; }
  // What all bitmaps hold now.
  static size_t Total();

 private:
  size_t bytes_ = 0;
};

class TBitmap : public TPersistent {
 public:
  TBitmap();
  TBitmap(const TBitmap& o);
  TBitmap& operator=(const TBitmap& o);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  int Width() const { return lazy_.empty() ? image_.width : lazy_w_; }
  int Height() const { return lazy_.empty() ? image_.height : lazy_h_; }
  void SetWidth(int w);
  void SetHeight(int h);
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
  int BitsPerPixel() const { return bpp_; }

  TCanvas& Canvas();
  const plat::Pixmap& Image() const {
    Materialize();
    return image_;
  }
  // Writable pixels: from now on they are this bitmap's own.
  plat::Pixmap& Image() {
    Materialize();
    source_ = {};
    return image_;
  }
  // Decodes a built-in picture now rather than at its first paint.
  void Decode() const { Materialize(); }
  // Bytes held by decoded pixels that could be decoded again from the
  // built-in picture; Forget frees them until the next use.
  size_t ForgettableBytes() const;
  void Forget();

  void Assign(const TBitmap* other);
  void Clear();
  // Raise EFOpenError / EInvalidGraphic ("Bitmap ist ungültig").
  void LoadFromFile(const std::string& name);
  void LoadFromBytes(const uint8_t* data, size_t size);
  // A built-in picture; false (and empty) when there is none. Its pixels are
  // decoded when first used: the program carries two dozen room pictures and
  // most are never on screen at once.
  bool LoadFromResourceName(const std::string& name);
  // Bytes as a definition stores them.
  std::vector<uint8_t> SaveToBytes() const;
  // The built-in picture this came from, if any; definitions store the name.
  const std::string& ResourceName() const { return resource_; }

 private:
  void Materialize() const;
  void Rebind();
  mutable plat::Pixmap image_;
  int bpp_ = 24;
  std::string resource_;
  // Undecoded built-in bytes (they live as long as the program) and their size.
  mutable std::span<const uint8_t> lazy_;
  // The built-in bytes the pixels are still a plain decoding of.
  std::span<const uint8_t> source_;
  int lazy_w_ = 0, lazy_h_ = 0;
  PictureCharge charge_;  // pixels decoded from a file
  std::unique_ptr<TCanvas> canvas_;
};

// Holds a picture for TImage and TBitBtn.Glyph; notifies its owner on change.
class TPicture : public TPersistent {
 public:
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  TBitmap Bitmap;
  std::function<void()> OnChange;
  int Width() const { return Bitmap.Width(); }
  int Height() const { return Bitmap.Height(); }
  void LoadFromFile(const std::string& name) {
    TBitmap b;
    b.LoadFromFile(name);
    Bitmap = b;
    Changed();
  }
  void Assign(const TBitmap* b) {
    Bitmap.Assign(b);
    Changed();
  }
  void Changed() {
    if (OnChange) OnChange();
  }
};

namespace props {
// A picture property: a built-in name ('ROOM_Tor') or the picture's bytes {…}.
template <class T>
PropInfo Picture(std::string name, TBitmap* (*get)(T*), void (*changed)(T*));
PropInfo ColorProp(std::string name, std::function<TColor(TPersistent*)> get,
                   std::function<void(TPersistent*, TColor)> set, std::optional<TColor> def);
}  // namespace props

void ReadPictureValue(TBitmap* bmp, const Value& v, const std::string& prop);
std::optional<Value> WritePictureValue(const TBitmap* bmp);

template <class T>
PropInfo props::Picture(std::string name, TBitmap* (*get)(T*), void (*changed)(T*)) {
  PropInfo p;
  p.name = name;
  p.read = [name, get, changed](TPersistent* o, const Value& v, TReader&) {
    ReadPictureValue(get(static_cast<T*>(o)), v, name);
    if (changed) changed(static_cast<T*>(o));
  };
  p.write = [get](TPersistent* o) { return WritePictureValue(get(static_cast<T*>(o))); };
  return p;
}

// Draws the classic 3D frame; returns the rectangle inside it.
plat::Rect Frame3D(TCanvas& c, plat::Rect r, TColor top_left, TColor bottom_right, int width);

// Draws src over dest in target, nearest pixel, within clip; the top byte of
// each pixel is cleared.
void StretchPixels(const plat::Pixmap& src, plat::Pixmap& target, const plat::Rect& dest, const plat::Rect& clip);
