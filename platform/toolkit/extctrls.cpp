/*
 * Supplies a picture control, a bevelled panel and a timer, each with a class record that is built
 * on the first call of StaticClass and then shared. The record names the parent class and lists
 * the properties with their getters, setters and defaults; several setters also repaint the
 * control. Both controls draw through a canvas, the image picking one of three placements and the
 * panel nesting its bevels from the outside in. The timer does no waiting itself: it registers
 * with the application and keeps the moment of its next tick, which Restart works out again
 * whenever its settings change.
 */
#include "platform/toolkit/extctrls.h"

#include "platform/toolkit/application.h"

using plat::Pixmap;
using plat::Rect;

// ---- TImage -------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  width_ = 105;
  height_ = 105;
  // The callback captures this, and picture_ is a member, so the two live and die together.
  picture_.OnChange = [this] { PictureChanged(); };
}

const ClassInfo& TImage::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TImage";
    i.parent = &TGraphicControl::StaticClass();
    i.create = Creator<TImage>();
    // AutoSize goes through PictureChanged because switching it on may resize the control; the
    // other switches change only the drawing, so Invalidate is enough for them.
    i.props = props::Join(
        {{props::Align(),
          props::Bool<TImage>("AutoSize", [](TImage* c) { return c->AutoSize; },
                              [](TImage* c, bool v) { c->AutoSize = v; c->PictureChanged(); }, false),
          props::Bool<TImage>("Center", [](TImage* c) { return c->Center; },
                              [](TImage* c, bool v) { c->Center = v; c->Invalidate(); }, false),
          props::Picture<TImage>("Picture", [](TImage* c) { return &c->Picture()->Bitmap; },
                                 [](TImage* c) { c->PictureChanged(); }),
          props::Bool<TImage>("Stretch", [](TImage* c) { return c->Stretch; },
                              [](TImage* c, bool v) { c->Stretch = v; c->Invalidate(); }, false),
          props::Bool<TImage>("Transparent", [](TImage* c) { return c->Transparent; },
                              [](TImage* c, bool v) { c->Transparent = v; c->Invalidate(); }, false)},
         props::VisibilityProps<TImage>(), props::MouseEvents<TImage>()});
    return i;
  }();
  return info;
}

// An empty picture leaves the bounds alone, so clearing it does not shrink an AutoSize control to
// nothing. Invalidate runs in either case, as a new picture of the same size still has other
// pixels.
void TImage::PictureChanged() {
  if (AutoSize && !picture_.Bitmap.Empty()) {
    SetBounds(left_, top_, picture_.Width(), picture_.Height());
  }
  Invalidate();
}

// Stretch wins over Center. Centring a bitmap 55 wide in a control 105 wide puts it at x = 25; one
// 205 wide starts at -50, so its middle shows.
void TImage::Paint() {
  const TBitmap* b = &picture_.Bitmap;
  if (b->Empty()) return;
  if (Stretch) {
    canvas_.StretchDraw(ClientRect(), b);
  } else if (Center) {
    canvas_.Draw((width_ - b->Width()) / 2, (height_ - b->Height()) / 2, b);
  } else {
    canvas_.Draw(0, 0, b);
  }
}

// ---- TPanel -------------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  width_ = 185;
  height_ = 41;
  parent_color_ = false;
  color_ = clBtnFace;
  Font.Color = clBtnText;
}

namespace {
// The names stand in the order of the enumerators of TBevelCut and have to be kept in step with
// them.
PropInfo BevelProp(const std::string& name, TBevelCut TPanel::*member, TBevelCut def) {
  return props::EnumField<TPanel, TBevelCut>(name, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, member, def);
}
}  // namespace

const ClassInfo& TPanel::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TPanel";
    i.parent = &TWinControl::StaticClass();
    i.create = Creator<TPanel>();
    i.props = props::Join(
        {{props::Align(),
          props::AlignmentProp<TPanel>(taCenter),
          BevelProp("BevelInner", &TPanel::BevelInner, bvNone), BevelProp("BevelOuter", &TPanel::BevelOuter, bvRaised),
          props::Int<TPanel>("BevelWidth", [](TPanel* c) -> int64_t { return c->BevelWidth; },
                             [](TPanel* c, int64_t v) { c->BevelWidth = int(v); }, 1),
          props::Int<TPanel>("BorderWidth", [](TPanel* c) -> int64_t { return c->BorderWidth; },
                             [](TPanel* c, int64_t v) { c->BorderWidth = int(v); }, 0),
          props::Str<TPanel>("Caption", [](TPanel* c) { return c->Caption; },
                             [](TPanel* c, const std::string& s) { c->Caption = s; c->Invalidate(); }),
          props::ColorPropOf(), props::FontProp<TPanel>(&TPanel::Font), props::ParentColorProp()},
         props::VisibilityProps<TPanel>(), props::MouseEvents<TPanel>()});
    return i;
  }();
  return info;
}

// Each step shrinks r for the next. At 185 by 41 with BevelWidth 1 and BorderWidth 3, the outer
// bevel leaves 1,1,184,40 and the border 4,4,181,37, where the inner bevel goes. bvNone and
// bvSpace draw nothing and take no room.
void TPanel::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  Rect r = ClientRect();
  c.Brush.Color = EffectiveColor();
  c.FillRect(r);
  if (BevelOuter == bvRaised || BevelOuter == bvLowered) {
    bool raised = BevelOuter == bvRaised;
    // Light on the top left and shadow on the bottom right looks raised; swapping the two looks
    // lowered.
    r = Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, BevelWidth);
  }
  r = Rect{r.left + BorderWidth, r.top + BorderWidth, r.right - BorderWidth, r.bottom - BorderWidth};
  if (BevelInner == bvRaised || BevelInner == bvLowered) {
    bool raised = BevelInner == bvRaised;
    r = Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, BevelWidth);
  }
  if (!Caption.empty()) {
    c.Font.Assign(Font);
    // With any other brush style TextOut would first fill the text's box with the brush colour.
    c.Brush.Style = bsClear;
    Rect e = c.TextExtent(Caption);
    // Centred on the whole panel, not on what the bevels leave.
    c.TextOut((width_ - e.width()) / 2, (height_ - e.height()) / 2, Caption);
  }
}


// ---- timers ---------------------------------------------------------------------------

const ClassInfo& TTimer::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TTimer";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TTimer>();
    i.props = {props::Bool<TTimer>("Enabled", [](TTimer* t) { return t->Enabled(); },
                                   [](TTimer* t, bool v) { t->SetEnabled(v); }, true),
               props::Int<TTimer>("Interval", [](TTimer* t) -> int64_t { return t->Interval(); },
                                  [](TTimer* t, int64_t v) { t->SetInterval(int(v)); }, 1000),
               props::EventProp<TTimer>("OnTimer", &TTimer::OnTimer)};
    return i;
  }();
  return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // Without an application the timer still works out its due time but is registered nowhere.
  if (Application) Application->RegisterTimer(this);
  Restart();
}

TTimer::~TTimer() {
  if (Application) Application->UnregisterTimer(this);
}

bool TTimer::Running() const { return enabled_ && interval_ > 0; }

// Begins a full period from now: at 5000 with an interval of 1000 the next tick is due at 6000. A
// timer that is off, or whose interval is zero or negative, gets -1.
void TTimer::Restart() {
  next_due_ = Running() ? plat::clock().now() + interval_ : -1;
}

void TTimer::SetEnabled(bool v) {
  // Setting the value it already has must not start the period afresh, or repeated calls would
  // keep putting the tick off.
  if (v == enabled_) return;
  enabled_ = v;
  Restart();
}

void TTimer::SetInterval(int v) {
  if (v == interval_) return;
  interval_ = v;
  Restart();
}

// The constructor has already started a period; starting again here keeps the time spent loading
// from counting towards the first tick.
void TTimer::Loaded() {
  TComponent::Loaded();
  Restart();
}
