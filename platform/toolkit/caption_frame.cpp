/*
 * Measures, hit-tests and paints the frame around a window's client area. The insets, the close
 * box, the hit test and the painting all build on the same border width and caption height, so a
 * change to either moves them together. Kinds without a frame get zero insets and an empty close
 * box, and nothing is painted for them.
 */
#include "platform/toolkit/caption_frame.h"

#include <algorithm>

#include "platform/toolkit/graphics.h"

namespace plat::toolkit {

namespace {

constexpr int kBorder = 3;

int CaptionHeight(WindowKind kind) { return kind == WindowKind::ToolWindow ? 15 : 18; }
bool HasFrame(WindowKind kind) { return kind == WindowKind::ToolWindow || kind == WindowKind::Dialog; }

constexpr TColor kActiveCaption = 0x800000;  // navy, red in the low byte
constexpr TColor kInactiveCaption = clGray;
constexpr TColor kInactiveText = clSilver;
constexpr TColor kFace = 0xC0C0C0;
constexpr TColor kLight = 0xDFDFDF;
constexpr TColor kDark = 0x808080;

// The classic raised edge: light above and left, dark below and right.
void Edge(TCanvas& c, const Rect& r, TColor outer_light, TColor outer_dark, TColor inner_light, TColor inner_dark) {
  // The dark strips run the full length and the light ones stop a pixel short, so the top right
  // and bottom left corners are dark.
  auto frame = [&](const Rect& q, TColor light, TColor dark) {
    c.Brush.Color = light;
    c.FillRect(Rect{q.left, q.top, q.right - 1, q.top + 1});
    c.FillRect(Rect{q.left, q.top, q.left + 1, q.bottom - 1});
    c.Brush.Color = dark;
    c.FillRect(Rect{q.left, q.bottom - 1, q.right, q.bottom});
    c.FillRect(Rect{q.right - 1, q.top, q.right, q.bottom});
  };
  frame(r, outer_light, outer_dark);
  frame(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, inner_light, inner_dark);
}

}  // namespace

FrameInsets FrameOf(WindowKind kind) {
  if (!HasFrame(kind)) return {};
  // The extra 1 leaves a line of face colour between caption and client: a dialog's top inset is 3
  // + 18 + 1 = 22, a tool window's 19.
  return FrameInsets{kBorder, kBorder + CaptionHeight(kind) + 1, kBorder, kBorder};
}

Rect CloseBoxOf(WindowKind kind, int w) {
  if (!HasFrame(kind)) return {};
  const int h = CaptionHeight(kind);
  const int bw = kind == WindowKind::ToolWindow ? 12 : 16, bh = h - 4;
  // For a dialog 200 wide, h is 18 and bh 14, which gives a box from x 179 to 195 and y 5 to 19.
  const int right = w - kBorder - 2, top = kBorder + (h - bh) / 2;
  return Rect{right - bw, top, right, top + bh};
}

FramePart FramePartAt(WindowKind kind, bool close_box, int w, int h, int x, int y) {
  const FrameInsets in = FrameOf(kind);
  // With zero insets this covers the whole window, so frameless kinds answer Client for each point
  // inside. The close box has to be tested before the caption because it lies within the caption's
  // bar.
  if (Rect{in.left, in.top, w - in.right, h - in.bottom}.contains(x, y)) return FramePart::Client;
  if (close_box && CloseBoxOf(kind, w).contains(x, y)) return FramePart::CloseBox;
  if (Rect{kBorder, kBorder, w - kBorder, kBorder + CaptionHeight(kind)}.contains(x, y)) return FramePart::Caption;
  return FramePart::Border;
}

void PaintFrame(Pixmap& outer, WindowKind kind, const FrameLook& look) {
  if (!HasFrame(kind) || outer.empty()) return;
  const FrameInsets in = FrameOf(kind);
  const int w = outer.width, h = outer.height;
  TCanvas c(&outer, 0, 0, outer.bounds());
  Edge(c, outer.bounds(), kFace, clBlack, clWhite, kDark);
  c.Brush.Color = kFace;
  // These four strips fill what lies between the two-pixel edge and the client area, and stop at
  // the insets so that the client's pixels survive.
  c.FillRect(Rect{2, 2, w - 2, in.top});
  c.FillRect(Rect{2, in.top, in.left, h - 2});
  c.FillRect(Rect{w - in.right, in.top, w - 2, h - 2});
  c.FillRect(Rect{in.left, h - in.bottom, w - in.right, h - 2});
  const Rect bar{kBorder, kBorder, w - kBorder, kBorder + CaptionHeight(kind)};
  c.Brush.Color = look.active ? kActiveCaption : kInactiveCaption;
  c.FillRect(bar);

  // Without a close box this is an empty rectangle at the bar's right end, so the caption may run
  // almost to the border. The max below keeps the text clip from turning inside out in a very
  // narrow window.
  Rect box = look.close_box ? CloseBoxOf(kind, w) : Rect{bar.right, bar.top, bar.right, bar.bottom};
  TCanvas text(&outer, 0, 0, Rect{bar.left, bar.top, std::max(bar.left, box.left - 2), bar.bottom});
  text.Font.Name = "MS Sans Serif";
  text.Font.Height = kind == WindowKind::ToolWindow ? -10 : -11;
  text.Font.Style = fsBold;
  text.Font.Color = look.active ? clWhite : kInactiveText;
  text.Brush.Style = bsClear;
  const int th = text.TextExtent(look.caption.empty() ? "Ag" : look.caption).height();
  text.TextOut(bar.left + 3, bar.top + (bar.height() - th) / 2, look.caption);

  if (!look.close_box) return;
  c.Brush.Color = kFace;
  c.FillRect(box);
  if (look.close_pressed) {
    Edge(c, box, clBlack, clWhite, kDark, kLight);
  } else {
    Edge(c, box, kLight, clBlack, clWhite, kDark);
  }
  // The cross: two strokes two pixels wide, one pixel down and right when pressed.
  const int shift = look.close_pressed ? 1 : 0;
  // A dialog's 16 x 14 box gives size 7. The strokes start at columns 0 and 6, and meet at column
  // 3 in the fourth row.
  const int size = std::min(box.width(), box.height()) - 7;
  const int x0 = box.left + (box.width() - size) / 2 + shift, y0 = box.top + (box.height() - size) / 2 + shift;
  c.Brush.Color = clBlack;
  for (int i = 0; i < size; ++i) {
    c.FillRect(Rect{x0 + i, y0 + i, x0 + i + 2, y0 + i + 1});
    c.FillRect(Rect{x0 + size - 1 - i, y0 + i, x0 + size + 1 - i, y0 + i + 1});
  }
}

}  // namespace plat::toolkit
