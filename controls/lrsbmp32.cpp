/*
 * Paints an owned picture in one of four ways, by whether it is stretched and whether a colour is
 * keyed out. A new picture, from SetBitMap or from a definition, resizes the control through
 * TakePictureSize; the other setters invalidate only on a real change. Paint also enforces the
 * size, so an unstretched control returns to its picture's measures even after its width or height
 * was set from outside.
 */
#include "controls/lrsbmp32.h"

using plat::Rect;

TLrsBmp::TLrsBmp(TComponent* owner) : TGraphicControl(owner) {
  SetWidth(32);
  SetHeight(32);
  // Paint fills the rectangle itself: white without a picture, otherwise with the picture or its
  // keyed copy.
  ControlStyle |= csOpaque;
}

// A friend of TLrsBmp, so the BitMap entry can reach the private bitmap_ and TakePictureSize.
struct LrsBmpProps {
  static std::vector<PropInfo> Table() {
    using T = TLrsBmp;
    return {
        props::Int<T>("Width", [](T* c) -> int64_t { return c->Width(); }, [](T* c, int64_t v) { c->SetWidth(int(v)); },
                      32),
        props::Int<T>("Height", [](T* c) -> int64_t { return c->Height(); },
                      [](T* c, int64_t v) { c->SetHeight(int(v)); }, 32),
        // Read straight into the owned picture, then sized as a write of BitMap is.
        props::Picture<T>("BitMap", [](T* c) { return &c->bitmap_; }, [](T* c) { c->TakePictureSize(); }),
        props::ColorProp(
            "TransparentColor", [](TPersistent* o) { return static_cast<T*>(o)->TransparentColor(); },
            [](TPersistent* o, TColor c) { static_cast<T*>(o)->SetTransparentColor(c); }, TColor(-1)),
        props::Bool<T>("Stretch", [](T* c) { return c->Stretch(); }, [](T* c, bool v) { c->SetStretch(v); }, false),
        props::Align(),
        props::Bool<T>("ShowHint", [](T* c) { return c->ShowHint; }, [](T* c, bool v) { c->ShowHint = v; }, false),
        props::EventProp<T>("OnClick", &T::OnClick),
        props::EventProp<T>("OnDragDrop", &T::OnDragDrop),
        props::EventProp<T>("OnDragOver", &T::OnDragOver),
        props::EventProp<T>("OnEndDrag", &T::OnEndDrag),
        props::EventProp<T>("OnMouseDown", &T::OnMouseDown),
        props::EventProp<T>("OnMouseMove", &T::OnMouseMove),
        props::EventProp<T>("OnMouseUp", &T::OnMouseUp),
        props::Bool<T>("Visible", [](T* c) { return c->Visible(); }, [](T* c, bool v) { c->SetVisible(v); }, true)};
  }
};

const ClassInfo& TLrsBmp::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TLrsBmp";
    i.parent = &TGraphicControl::StaticClass();
    i.create = Creator<TLrsBmp>();
    i.props = LrsBmpProps::Table();
    return i;
  }();
  return info;
}

void TLrsBmp::SetBitMap(const TBitmap* b) {
  bitmap_.Assign(b);
  TakePictureSize();
}

// Stretch is not consulted: a stretched control takes the new picture's size too, so a wanted
// other size must be set afterwards.
void TLrsBmp::TakePictureSize() {
  SetHeight(bitmap_.Height());
  SetWidth(bitmap_.Width());
  if (Height() == 0) SetHeight(32);
  if (Width() == 0) SetWidth(32);
}

void TLrsBmp::SetTransparentColor(TColor c) {
  if (c == transparent_color_) return;
  transparent_color_ = c;
  Invalidate();
}

void TLrsBmp::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  Invalidate();
}

void TLrsBmp::Paint() {
  // The size on entry; b below is the size after the fit. A 32 by 32 control with a 100 by 60
  // picture has them differ for one paint, and the next finds both at 100 by 60.
  const Rect a{0, 0, Width(), Height()};
  if (bitmap_.Height() <= 0) {
    canvas_.Brush.Color = clWhite;
    canvas_.FillRect(a);
  } else {
    // Without Stretch the control always takes its picture's size; a change
    // brings another paint.
    if (!stretch_) {
      SetWidth(bitmap_.Width());
      SetHeight(bitmap_.Height());
    }
    const Rect b{0, 0, Width(), Height()};
    // A negative colour, such as the default -1, means that nothing is keyed out.
    if (transparent_color_ < 0) {
      if (stretch_) {
        canvas_.StretchDraw(b, &bitmap_);
      } else {
        canvas_.CopyRect(a, bitmap_.Canvas(), b);
      }
    } else {
      // The colour is replaced in a copy at the picture's own size, before any stretching, so the
      // comparison sees the original pixels and bitmap_ stays unchanged.
      TBitmap keyed;
      keyed.SetHeight(bitmap_.Height());
      keyed.SetWidth(bitmap_.Width());
      const Rect whole{0, 0, bitmap_.Width(), bitmap_.Height()};
      keyed.Canvas().Brush.Color = EffectiveColor();
      keyed.Canvas().BrushCopy(whole, &bitmap_, whole, transparent_color_);
      if (stretch_) {
        canvas_.StretchDraw(b, &keyed);
      } else {
        canvas_.CopyRect(a, keyed.Canvas(), a);
      }
    }
  }
  if (ComponentState & csDesigning) {
    canvas_.Pen.Style = psDash;
    // A clear brush keeps Rectangle from filling over the picture; only the dashed outline is
    // added.
    canvas_.Brush.Style = bsClear;
    canvas_.Rectangle(0, 0, Width(), Height());
  }
}
