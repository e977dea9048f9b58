/*
 * Describes the bitmap button's published properties and paints its glyph centred over the button,
 * or the plain button face while the glyph is empty.
 */
#include "platform/toolkit/buttons.h"

using plat::Pixmap;
using plat::Rect;

const ClassInfo& TBitBtn::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TBitBtn";
    i.parent = &TButton::StaticClass();
    i.create = Creator<TBitBtn>();
    // NumGlyphs is accepted and dropped: the getter returns the default 1, so it is never written
    // back.
    i.props = {props::Picture<TBitBtn>("Glyph", [](TBitBtn* c) { return c->Glyph(); },
                                       [](TBitBtn* c) { c->Invalidate(); }),
               props::Int<TBitBtn>("NumGlyphs", [](TBitBtn*) -> int64_t { return 1; }, [](TBitBtn*, int64_t) {}, 1)};
    return i;
  }();
  return info;
}

void TBitBtn::PaintFace(TCanvas& c, const Rect& face, bool down) {
  if (glyph_.Empty()) {
    TButton::PaintFace(c, face, down);
    return;
  }
  // The glyph is the button's face; the frame stays drawn around it.
  int shift = down ? 1 : 0;
  // The face is shifted to target coordinates and cut with the current clip, so an oversized glyph
  // cannot cover the frame.
  TCanvas inner(c.Target(), c.OriginX(), c.OriginY(),
                Rect{c.OriginX() + face.left, c.OriginY() + face.top, c.OriginX() + face.right, c.OriginY() + face.bottom}
                    .intersect(c.Clip()));
  inner.Draw((width_ - glyph_.Width()) / 2 + shift, (height_ - glyph_.Height()) / 2 + shift, &glyph_);
}
