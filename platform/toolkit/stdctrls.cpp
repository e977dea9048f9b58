/*
 * Implements the label and the push buttons. Each class describes itself in a static ClassInfo,
 * built at the first call and linked to its parent's. The label resizes itself to its caption
 * unless told not to. The buttons keep a small pressed state that the mouse methods change and
 * PaintSelf draws. Clicks are not raised by these mouse methods: the mouse router decides on them,
 * and TButton then adds its modal result.
 */
#include "platform/toolkit/stdctrls.h"

#include "platform/toolkit/application.h"

using plat::Pixmap;
using plat::Rect;

// ---- TLabel -------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  // The size until AdjustSize first measures a caption, and the one kept if AutoSize is off.
  width_ = 65;
  height_ = 17;
  Font.Color = clWindowText;
}

const ClassInfo& TLabel::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TLabel";
    i.parent = &TGraphicControl::StaticClass();
    i.create = Creator<TLabel>();
    // Each entry pairs a getter with a setter. ParentFont always reads false and setting it does
    // nothing, whereas changing Transparent also repaints.
    i.props = props::Join(
        {{props::Align(),
          props::AlignmentProp<TLabel>(taLeftJustify),
          props::Bool<TLabel>("AutoSize", [](TLabel* c) { return c->AutoSize(); },
                              [](TLabel* c, bool v) { c->SetAutoSize(v); }, true),
          props::Str<TLabel>("Caption", [](TLabel* c) { return c->Caption(); },
                             [](TLabel* c, const std::string& s) { c->SetCaption(s); }),
          props::ColorPropOf(), props::FontProp<TLabel>(&TLabel::Font), props::ParentColorProp(),
          props::Bool<TLabel>("ParentFont", [](TLabel*) { return false; }, [](TLabel*, bool) {}, false),
          props::Bool<TLabel>("Transparent", [](TLabel* c) { return c->Transparent; },
                              [](TLabel* c, bool v) { c->Transparent = v; c->Invalidate(); }, false)},
         props::VisibilityProps<TLabel>(), props::MouseEvents<TLabel>()});
    return i;
  }();
  return info;
}

void TLabel::SetCaption(const std::string& s) {
  // An unchanged caption costs no measuring and no repaint.
  if (s == caption_) return;
  caption_ = s;
  AdjustSize();
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  // Switching it off keeps the present size, since AdjustSize then returns at once.
  auto_size_ = v;
  AdjustSize();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // Makes up for the adjustments skipped during loading, when caption, font and AutoSize may
  // arrive in any order.
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!auto_size_ || (ComponentState & csLoading)) return;
  TCanvas c;
  c.Font.Assign(Font);
  // An empty caption is measured as a space, so the label keeps the height of one line while its
  // width becomes 0.
  Rect e = c.TextExtent(caption_.empty() ? std::string(" ") : caption_);
  if (caption_.empty()) e.right = 0;
  // The top left corner stays put, so the label grows to the right and downwards whatever its
  // Alignment.
  SetBounds(left_, top_, e.width(), e.height());
}

void TLabel::Paint() {
  if (!Transparent) {
    canvas_.Brush.Color = EffectiveColor();
    canvas_.FillRect(ClientRect());
  }
  canvas_.Font.Assign(Font);
  // Without this the text could fill its own background and spoil a transparent label.
  canvas_.Brush.Style = bsClear;
  Rect e = canvas_.TextExtent(caption_);
  int x = 0;
  // In a label 100 wide, a text of 40 starts at 60 when right-aligned and at 30 when centred. A
  // text wider than the label gives a negative x and runs out on the left.
  if (Alignment == taRightJustify) x = width_ - e.width();
  if (Alignment == taCenter) x = (width_ - e.width()) / 2;
  canvas_.TextOut(x, 0, caption_);
}

// ---- buttons ------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  width_ = 75;
  height_ = 25;
  // Keeps the button's own face colour instead of taking the parent's.
  parent_color_ = false;
  color_ = clBtnFace;
  Font.Color = clBtnText;
}

const ClassInfo& TButtonControl::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TButtonControl";
    i.parent = &TWinControl::StaticClass();
    // Setting Caption through this property repaints; assigning the field directly does not. No
    // create function is given here, unlike for TLabel and TButton.
    i.props = props::Join({{props::Str<TButtonControl>("Caption", [](TButtonControl* c) { return c->Caption; },
                                                [](TButtonControl* c, const std::string& s) { c->Caption = s; c->Invalidate(); }),
                     props::FontProp<TButtonControl>(&TButtonControl::Font)},
                    props::VisibilityProps<TButtonControl>(),
                    {props::EventProp<TButtonControl>("OnClick", &TButtonControl::OnClick),
                     props::EventProp<TButtonControl>("OnMouseDown", &TButtonControl::OnMouseDown),
                     props::EventProp<TButtonControl>("OnMouseMove", &TButtonControl::OnMouseMove),
                     props::EventProp<TButtonControl>("OnMouseUp", &TButtonControl::OnMouseUp)}});
    return i;
  }();
  return info;
}

// tracking_ says the left button went down here and is still held; down_ says the button is drawn
// pressed. They part when the pointer is dragged off.
void TButtonControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    down_ = true;
    tracking_ = true;
    Invalidate();
  }
  TWinControl::MouseDown(b, s, x, y);
}

void TButtonControl::MouseMove(TShiftState s, int x, int y) {
  if (tracking_) {
    // Dragging off raises the button and coming back presses it again. Moves from outside arrive
    // only while the mouse is captured.
    bool inside = ClientRect().contains(x, y);
    if (inside != down_) {
      down_ = inside;
      Invalidate();
    }
  }
  TWinControl::MouseMove(s, x, y);
}

void TButtonControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    tracking_ = false;
    // If the pointer was dragged off, the button is already drawn raised and needs no repaint.
    if (down_) {
      down_ = false;
      Invalidate();
    }
  }
  TWinControl::MouseUp(b, s, x, y);
}

void TButtonControl::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  Rect r = ClientRect();
  c.Brush.Color = clBtnFace;
  c.FillRect(r);
  // Two frames, one inside the other, give the edge its depth; a pressed button uses other colour
  // pairs so that it looks sunken.
  Rect inner = down_ ? Frame3D(c, r, clBlack, clBtnHighlight, 1) : Frame3D(c, r, clBtnHighlight, clBlack, 1);
  inner = down_ ? Frame3D(c, inner, clBtnShadow, clBtnFace, 1) : Frame3D(c, inner, clBtnFace, clBtnShadow, 1);
  PaintFace(c, inner, down_);
}

// Centres the caption in the whole control, not in the face passed in. Pressed, it moves one pixel
// right and down: on a button 75 wide, a caption of 21 starts at 27, then at 28.
void TButtonControl::PaintFace(TCanvas& c, const Rect& face, bool down) {
  if (Caption.empty()) return;
  c.Font.Assign(Font);
  c.Brush.Style = bsClear;
  Rect e = c.TextExtent(Caption);
  int shift = down ? 1 : 0;
  c.TextOut((width_ - e.width()) / 2 + shift, (height_ - e.height()) / 2 + shift, Caption);
}

const ClassInfo& TButton::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TButton";
    i.parent = &TButtonControl::StaticClass();
    i.create = Creator<TButton>();
    // Lists just what TButton adds; Caption, Font and the events stand in the parent's info.
    i.props = {props::Int<TButton>("ModalResult", [](TButton* c) -> int64_t { return c->ModalResult; },
                                   [](TButton* c, int64_t v) { c->ModalResult = int(v); }, 0),
               props::Bool<TButton>("Default", [](TButton* c) { return c->Default; },
                                    [](TButton* c, bool v) { c->Default = v; }, false)};
    return i;
  }();
  return info;
}

void TButton::Click() {
  // Zero means an ordinary button that ends nothing. Otherwise the result is handed over first and
  // the inherited click follows, so it runs in either case.
  if (ModalResult != 0) {
    if (TForm* f = ParentForm()) Application->EndModal(f, ModalResult);
  }
  TButtonControl::Click();
}
