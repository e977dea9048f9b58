/*
 * Implements the visual controls: bounds, colours and parent links, hit testing, alignment and
 * clipped painting, along with the property tables through which window definitions set them. A
 * change of bounds, visibility or colour ends in Invalidate, which climbs the parent links to the
 * form. Painting comes back down through PaintTo, where a container shifts the origin for each
 * child and narrows the clip to its own area. Owner and parent are separate links: the owner
 * deletes a control, while the parent only lists it for layout, painting and mouse hits.
 */
#include "platform/toolkit/controls.h"

#include <algorithm>

#include "platform/toolkit/forms.h"

using plat::Pixmap;
using plat::Rect;

namespace {

int64_t GetLeft(TControl* c) { return c->Left(); }
void SetLeftP(TControl* c, int64_t v) { c->SetLeft(int(v)); }
int64_t GetTop(TControl* c) { return c->Top(); }
void SetTopP(TControl* c, int64_t v) { c->SetTop(int(v)); }
int64_t GetWidth(TControl* c) { return c->Width(); }
void SetWidthP(TControl* c, int64_t v) { c->SetWidth(int(v)); }
int64_t GetHeight(TControl* c) { return c->Height(); }
void SetHeightP(TControl* c, int64_t v) { c->SetHeight(int(v)); }
std::string GetHint(TControl* c) { return c->Hint; }
void SetHint(TControl* c, const std::string& s) { c->Hint = s; }
int64_t GetHelpContext(TControl* c) { return c->HelpContext; }
void SetHelpContext(TControl* c, int64_t v) { c->HelpContext = int(v); }

struct NamedCursor {
  const char* name;
  TCursor value;
};
// Serves both directions: reading looks up the name, writing looks up the value. If two entries
// shared a value, the first name would be the one written.
constexpr NamedCursor kCursorNames[] = {{"crDefault", crDefault}, {"crNone", crNone},       {"crArrow", crArrow},
                                        {"crCross", crCross},     {"crIBeam", crIBeam},     {"crHourGlass", crHourGlass},
                                        {"crNo", crNo},           {"crAppStart", crAppStart}, {"crHandPoint", crHandPoint}};

PropInfo CursorProp() {
  PropInfo p;
  p.name = "Cursor";
  p.read = [](TPersistent* o, const Value& v, TReader&) {
    auto* c = static_cast<TControl*>(o);
    if (auto* i = std::get_if<int64_t>(&v)) {
      c->Cursor = int(*i);
      return;
    }
    if (auto* id = std::get_if<Ident>(&v)) {
      for (const auto& n : kCursorNames) {
        if (id->name == n.name) {
          c->Cursor = n.value;
          return;
        }
      }
      throw EDefinitionError("Unbekannter Mauszeiger " + id->name);
    }
    props::WrongType("Cursor", "einen Mauszeiger");
  };
  p.write = [](TPersistent* o) -> std::optional<Value> {
    TCursor cur = static_cast<TControl*>(o)->Cursor;
    if (cur == crDefault) return std::nullopt;
    for (const auto& n : kCursorNames) {
      if (n.value == cur) return Value(Ident{n.name});
    }
    // A cursor without a name is written as its number, which the reader accepts as well, so it
    // survives being stored and loaded.
    return Value(int64_t(cur));
  };
  return p;
}

// Help properties are kept for definitions made with them; nothing uses them.
PropInfo IgnoredIdent(const std::string& name, const std::string& def) {
  PropInfo p;
  p.name = name;
  // Accepts a value of whatever type and drops it. As write yields nothing, the property is
  // missing from a definition written out again.
  p.read = [](TPersistent*, const Value&, TReader&) {};
  p.write = [def](TPersistent*) -> std::optional<Value> { return std::nullopt; };
  return p;
}

}  // namespace

// The published properties every control shares.
const ClassInfo& TControl::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TControl";
    i.parent = &TComponent::StaticClass();
    // The four bounds have no default, so they are written even when zero, whereas HelpContext is
    // left out at 0. HelpKeyword must be a text but is not kept: its getter returns the empty
    // default, so it is not written.
    i.props = {props::Int<TControl>("Left", GetLeft, SetLeftP, std::nullopt),
               props::Int<TControl>("Top", GetTop, SetTopP, std::nullopt),
               props::Int<TControl>("Width", GetWidth, SetWidthP, std::nullopt),
               props::Int<TControl>("Height", GetHeight, SetHeightP, std::nullopt),
               CursorProp(),
               props::Str<TControl>("Hint", GetHint, SetHint),
               IgnoredIdent("HelpType", "htContext"),
               props::Str<TControl>(
                   "HelpKeyword", [](TControl*) { return std::string(); }, [](TControl*, const std::string&) {}),
               props::Int<TControl>("HelpContext", GetHelpContext, SetHelpContext, 0)};
    return i;
  }();
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // Application is told while parent_ still stands, so the form can still be reached from this
  // control. Leaving the parent afterwards keeps a dangling pointer out of its list.
  if (Application) Application->ControlDestroyed(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // The new size must be stored first, because AlignControls lays the children out from it. The
  // control's own parent is not asked to realign: its AlignControls calls SetBounds on its
  // children and would be entered again.
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->AlignControls();
  Invalidate();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (!v && Application) Application->ControlHidden(this);
  Invalidate();
}

void TControl::SetColor(TColor c) {
  // The same colour still counts as a change while the control inherits: setting it must end the
  // inheritance, or a later change of the parent's colour would show through.
  if (c == color_ && !parent_color_) return;
  color_ = c;
  parent_color_ = false;
  ColorChanged();
}

// Leaves color_ alone, so switching inheritance off again brings back the control's last own
// colour.
void TControl::SetParentColor(bool v) {
  parent_color_ = v;
  ColorChanged();
}

// Climbs until an ancestor has a colour of its own; without a parent, color_ counts even when
// inheriting. A label that inherits inside a freshly created panel gets the panel's clBtnFace.
TColor TControl::EffectiveColor() const {
  if (parent_color_ && parent_) return parent_->EffectiveColor();
  return color_;
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetAlign(TAlign a) {
  align_ = a;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControls();
}

// InsertControl does not detach a control from its old parent, so moves must come through here. By
// the time RequestAlign runs, parent_ is the new parent; after SetParent(nullptr) there is none
// and the request does nothing.
void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  if (p) p->InsertControl(this);
  RequestAlign();
}

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// The search starts at the control itself, so a form finds itself. A control not yet placed on a
// form gets nullptr, which is why Invalidate and Repaint test the result and setters may run that
// early.
TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    c = c->parent_;
  }
  return nullptr;
}

void TControl::Invalidate() {
  if (TForm* f = ParentForm()) f->InvalidateWindow();
}

void TControl::Repaint() {
  if (TForm* f = ParentForm()) f->PaintNow();
}

// Adds up the offsets below the form and leaves out the form's own position. A button at (10, 5)
// in a panel at (100, 40) gives (110, 45).
void TControl::WindowOrigin(int& x, int& y) const {
  x = 0;
  y = 0;
  for (const TControl* c = this; c && !dynamic_cast<const TForm*>(c); c = c->parent_) {
    x += c->left_;
    y += c->top_;
  }
}

// ---- graphic controls ------------------------------------------------------------

const ClassInfo& TGraphicControl::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TGraphicControl";
    i.parent = &TControl::StaticClass();
    return i;
  }();
  return info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

// ox and oy are the control's top-left corner in target pixels. canvas_ is bound only while Paint
// runs, so it keeps no pointer to a target that may be gone later. The brush is set anew each time
// because Paint may leave it changed, as TLabel does with bsClear.
void TGraphicControl::PaintTo(Pixmap& target, int ox, int oy, const Rect& clip) {
  Rect own{ox, oy, ox + width_, oy + height_};
  Rect c = own.intersect(clip);
  if (c.empty()) return;
  canvas_.Bind(&target, ox, oy, c);
  canvas_.Brush.Color = EffectiveColor();
  canvas_.Brush.Style = bsSolid;
  Paint();
  canvas_.Bind(nullptr, 0, 0, Rect{});
}

// ---- windowed controls -------------------------------------------------------------

namespace {
int64_t GetTabOrder(TWinControl* c) { return c->TabOrder; }
void SetTabOrder(TWinControl* c, int64_t v) { c->TabOrder = int(v); }
}  // namespace

const ClassInfo& TWinControl::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TWinControl";
    i.parent = &TControl::StaticClass();
    i.props = {props::Int<TWinControl>("TabOrder", GetTabOrder, SetTabOrder, -1)};
    return i;
  }();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Clears the back links of the children still listed. Children this control owns are deleted
// later, in the TComponent destructor, and others may live on; with parent_ still set, their
// destructors would call RemoveControl on a container already taken down.
TWinControl::~TWinControl() {
  for (TControl* c : controls_) c->parent_ = nullptr;
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  c->parent_ = this;
  Invalidate();
}

void TWinControl::RemoveControl(TControl* c) {
  std::erase(controls_, c);
  if (c->parent_ == this) c->parent_ = nullptr;
  Invalidate();
}

// x and y are relative to this control. The result is not null: a point that hits no child belongs
// to the container itself.
TControl* TWinControl::ControlAtPos(int x, int y) {
  // Windowed children lie above the others; among each kind the later one wins.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() != (pass == 0)) continue;
      if (!c->Visible() || !c->BoundsRect().contains(x, y)) continue;
      // The point is made relative to the child: (110, 45) over a panel at (100, 40) becomes (10,
      // 5). This comes before the Enabled test, so a disabled container still takes the hit or
      // passes it to its children, while a disabled graphic control lets the point fall through to
      // what lies beneath.
      if (auto* w = dynamic_cast<TWinControl*>(c)) return w->ControlAtPos(x - c->Left(), y - c->Top());
      if (!c->Enabled()) continue;
      return c;
    }
  }
  return this;
}

void TWinControl::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  c.Brush.Color = EffectiveColor();
  c.FillRect(ClientRect());
}

void TWinControl::PaintTo(Pixmap& target, int ox, int oy, const Rect& clip) {
  Rect own{ox, oy, ox + width_, oy + height_};
  Rect c = own.intersect(clip);
  if (c.empty()) return;
  // Graphic controls first, then windowed ones, each kind in creation order.
  // Nothing beneath the topmost child that covers the clip opaquely is
  // painted: a film over its room costs the film alone.
  auto paints = [](TControl* k, int pass) { return k->IsWindowed() == (pass == 1) && k->Visible(); };
  int first_pass = 0;
  size_t first = 0;
  bool covered = false;
  // Searches from the top down: windowed children from last to first, then the graphic ones. A
  // child qualifies if it is opaque and its rectangle contains the whole clip; painting then
  // starts with it. With graphic children A and B and a windowed W, where only B covers the clip,
  // first_pass is 0 and first is 1, so B and W are painted, and A and the background are not.
  for (int pass = 1; pass >= 0 && !covered; --pass) {
    for (size_t i = controls_.size(); i-- > 0;) {
      TControl* k = controls_[i];
      const Rect r{ox + k->Left(), oy + k->Top(), ox + k->Left() + k->Width(), oy + k->Top() + k->Height()};
      if (paints(k, pass) && k->Opaque() && r.intersect(c) == c) {
        first_pass = pass;
        first = i;
        covered = true;
        break;
      }
    }
  }
  if (!covered) PaintSelf(target, ox, oy, c);
  for (int pass = first_pass; pass < 2; ++pass) {
    // The start index belongs to the first pass only. If the covering child is a graphic one, the
    // windowed pass must still begin at 0, or children above it would be missing.
    for (size_t i = pass == first_pass ? first : 0; i < controls_.size(); ++i) {
      TControl* k = controls_[i];
      // Passing the narrowed clip on keeps a child from drawing outside its container.
      if (paints(k, pass)) k->PaintTo(target, ox + k->Left(), oy + k->Top(), c);
    }
  }
}

void TWinControl::ForEachPicture(const std::function<void(TBitmap&)>& fn) {
  for (TControl* c : controls_) c->ForEachPicture(fn);
}

// r is the room still free, and the children take their share in list order. In a room of 200 by
// 100, an alTop child 20 high leaves the top at 20; an alLeft child 50 wide then gets the height
// 80 and moves the left edge to 50; an alClient child after them gets (50, 20) to (200, 100).
// alClient does not reduce r, so the order of the list matters.
void TWinControl::AlignControls() {
  Rect r = ClientRect();
  for (TControl* c : controls_) {
    switch (c->Align()) {
      case alNone: break;
      case alClient: c->SetBounds(r.left, r.top, r.width(), r.height()); break;
      case alTop: c->SetBounds(r.left, r.top, r.width(), c->Height()); r.top += c->Height(); break;
      case alBottom: c->SetBounds(r.left, r.bottom - c->Height(), r.width(), c->Height()); r.bottom -= c->Height(); break;
      case alLeft: c->SetBounds(r.left, r.top, c->Width(), r.height()); r.left += c->Width(); break;
      case alRight: c->SetBounds(r.right - c->Width(), r.top, c->Width(), r.height()); r.right -= c->Width(); break;
    }
  }
}

// ---- shared property helpers for the standard controls ---------------------------------

PropInfo props::Align() {
  // The position of a name is cast straight to TAlign, so the list must follow the order of that
  // enumeration. Value 0, alNone, is the default and is not written.
  return props::Enum<TControl>(
      "Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
      [](TControl* c) { return int(c->Align()); }, [](TControl* c, int v) { c->SetAlign(TAlign(v)); }, 0);
}

namespace {

template <class T>
std::vector<PropInfo> VisibilityProps() {
  return {props::Bool<T>("Visible", [](T* c) { return c->Visible(); }, [](T* c, bool v) { c->SetVisible(v); }, true),
          props::Bool<T>("Enabled", [](T* c) { return c->Enabled(); }, [](T* c, bool v) { c->SetEnabled(v); }, true),
          props::Bool<T>("ShowHint", [](T* c) { return c->ShowHint; }, [](T* c, bool v) { c->ShowHint = v; }, false)};
}


PropInfo ColorPropOf() {
  PropInfo p = props::ColorProp(
      "Color", [](TPersistent* o) { return static_cast<TControl*>(o)->Color(); },
      [](TPersistent* o, TColor c) { static_cast<TControl*>(o)->SetColor(c); }, std::nullopt);
  // Stored only when the control has a colour of its own.
  auto write = p.write;
  p.write = [write](TPersistent* o) -> std::optional<Value> {
    // Reading Color goes through SetColor, which ends inheritance. Writing the colour of an
    // inheriting control would therefore cut it off from its parent at the next load.
    if (static_cast<TControl*>(o)->ParentColor()) return std::nullopt;
    return write(o);
  };
  return p;
}

PropInfo ParentColorProp() {
  // The default here concerns writing only: a panel starts with its own colour, so its ParentColor
  // is written as False.
  return props::Bool<TControl>(
      "ParentColor", [](TControl* c) { return c->ParentColor(); }, [](TControl* c, bool v) { c->SetParentColor(v); },
      true);
}

// Alignment of a caption; a change repaints.
template <class T>
PropInfo AlignmentProp(TAlignment def) {
  return props::Enum<T>(
      "Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, [](T* c) { return int(c->Alignment); },
      [](T* c, int v) {
        c->Alignment = TAlignment(v);
        c->Invalidate();
      },
      int(def));
}

template <class T>
PropInfo FontProp(TFont T::*member) {
  PropInfo p;
  p.name = "Font";
  // Only sub is set; read and write stay empty, so code walking the table must test them before a
  // call. The returned font is a member of the control and is not the caller's to delete.
  p.sub = [member](TPersistent* o) -> TPersistent* { return &(static_cast<T*>(o)->*member); };
  return p;
}

std::vector<PropInfo> Join(std::initializer_list<std::vector<PropInfo>> parts) {
  std::vector<PropInfo> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// ---- TImage -------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  width_ = 105;
  height_ = 105;
  picture_.OnChange = [this] { PictureChanged(); };
}

const ClassInfo& TImage::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TImage";
    i.parent = &TGraphicControl::StaticClass();
    i.create = Creator<TImage>();
    i.props = Join(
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
         VisibilityProps<TImage>(), props::MouseEvents<TImage>()});
    return i;
  }();
  return info;
}

// Runs when the picture changes and when AutoSize is set, so a definition may give the two in
// either order. An empty picture leaves the bounds as they are instead of shrinking the control to
// nothing.
void TImage::PictureChanged() {
  if (AutoSize && !picture_.Bitmap.Empty()) {
    SetBounds(left_, top_, picture_.Width(), picture_.Height());
  }
  Invalidate();
}

void TImage::Paint() {
  const TBitmap* b = &picture_.Bitmap;
  if (b->Empty()) return;
  if (Stretch) {
    canvas_.StretchDraw(ClientRect(), b);
  } else if (Center) {
    // Reached only without Stretch, which takes precedence. In a control 105 wide, a bitmap of 55
    // starts at 25 and one of 205 starts at -50, so that its middle part shows.
    canvas_.Draw((width_ - b->Width()) / 2, (height_ - b->Height()) / 2, b);
  } else {
    canvas_.Draw(0, 0, b);
  }
}

// ---- TLabel -------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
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
    i.props = Join(
        {{props::Align(),
          AlignmentProp<TLabel>(taLeftJustify),
          props::Bool<TLabel>("AutoSize", [](TLabel* c) { return c->AutoSize(); },
                              [](TLabel* c, bool v) { c->SetAutoSize(v); }, true),
          props::Str<TLabel>("Caption", [](TLabel* c) { return c->Caption(); },
                             [](TLabel* c, const std::string& s) { c->SetCaption(s); }),
          ColorPropOf(), FontProp<TLabel>(&TLabel::Font), ParentColorProp(),
          props::Bool<TLabel>("ParentFont", [](TLabel*) { return false; }, [](TLabel*, bool) {}, false),
          props::Bool<TLabel>("Transparent", [](TLabel* c) { return c->Transparent; },
                              [](TLabel* c, bool v) { c->Transparent = v; c->Invalidate(); }, false)},
         VisibilityProps<TLabel>(), props::MouseEvents<TLabel>()});
    return i;
  }();
  return info;
}

void TLabel::SetCaption(const std::string& s) {
  if (s == caption_) return;
  caption_ = s;
  AdjustSize();
  // Needed besides AdjustSize, since SetBounds returns early when the new text happens to have the
  // same size, and AdjustSize does nothing without AutoSize.
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  auto_size_ = v;
  AdjustSize();
}

void TLabel::Loaded() {
  // The base class clears csLoading here, and AdjustSize returns at once while that flag is set,
  // so the order must stay.
  TGraphicControl::Loaded();
  AdjustSize();
}

void TLabel::AdjustSize() {
  // During loading the font or caption may still be to come, so measuring waits for Loaded.
  if (!auto_size_ || (ComponentState & csLoading)) return;
  TCanvas c;
  c.Font.Assign(Font);
  // An empty caption is measured as a space to keep the height of a text line; the width is then
  // set to 0.
  Rect e = c.TextExtent(caption_.empty() ? std::string(" ") : caption_);
  if (caption_.empty()) e.right = 0;
  SetBounds(left_, top_, e.width(), e.height());
}

void TLabel::Paint() {
  if (!Transparent) {
    canvas_.Brush.Color = EffectiveColor();
    canvas_.FillRect(ClientRect());
  }
  canvas_.Font.Assign(Font);
  canvas_.Brush.Style = bsClear;
  Rect e = canvas_.TextExtent(caption_);
  // The offset comes from the measured text. In a label 65 wide, a text of 40 starts at 0, at 25
  // when right-aligned and at 12 when centred. A text wider than the label gives a negative start
  // for the last two.
  int x = 0;
  if (Alignment == taRightJustify) x = width_ - e.width();
  if (Alignment == taCenter) x = (width_ - e.width()) / 2;
  canvas_.TextOut(x, 0, caption_);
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
    i.props = Join(
        {{props::Align(),
          AlignmentProp<TPanel>(taCenter),
          BevelProp("BevelInner", &TPanel::BevelInner, bvNone), BevelProp("BevelOuter", &TPanel::BevelOuter, bvRaised),
          props::Int<TPanel>("BevelWidth", [](TPanel* c) -> int64_t { return c->BevelWidth; },
                             [](TPanel* c, int64_t v) { c->BevelWidth = int(v); }, 1),
          props::Int<TPanel>("BorderWidth", [](TPanel* c) -> int64_t { return c->BorderWidth; },
                             [](TPanel* c, int64_t v) { c->BorderWidth = int(v); }, 0),
          props::Str<TPanel>("Caption", [](TPanel* c) { return c->Caption; },
                             [](TPanel* c, const std::string& s) { c->Caption = s; c->Invalidate(); }),
          ColorPropOf(), FontProp<TPanel>(&TPanel::Font), ParentColorProp()},
         VisibilityProps<TPanel>(), props::MouseEvents<TPanel>()});
    return i;
  }();
  return info;
}

// Draws width nested rings, each one pixel thick, and returns the rectangle left inside. Right and
// bottom are exclusive, hence the -1: for (0, 0, 75, 25) and width 1 the lines run along x = 0 and
// 74 and y = 0 and 24, and the result is (1, 1, 74, 24). A width of 0 returns r unchanged.
Rect Frame3D(TCanvas& c, Rect r, TColor top_left, TColor bottom_right, int width) {
  for (int i = 0; i < width; ++i) {
    c.Pen.Color = top_left;
    c.MoveTo(r.left, r.bottom - 1);
    c.LineTo(r.left, r.top);
    c.LineTo(r.right - 1, r.top);
    c.Pen.Color = bottom_right;
    c.LineTo(r.right - 1, r.bottom - 1);
    c.LineTo(r.left, r.bottom - 1);
    r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  return r;
}

void TPanel::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  Rect r = ClientRect();
  c.Brush.Color = EffectiveColor();
  c.FillRect(r);
  // bvNone and bvSpace both draw nothing and take no room. Lowered is the raised frame with its
  // two colours swapped. Each step hands on a smaller r, so the inner bevel lies inside the outer
  // one and the border.
  if (BevelOuter == bvRaised || BevelOuter == bvLowered) {
    bool raised = BevelOuter == bvRaised;
    r = Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, BevelWidth);
  }
  r = Rect{r.left + BorderWidth, r.top + BorderWidth, r.right - BorderWidth, r.bottom - BorderWidth};
  if (BevelInner == bvRaised || BevelInner == bvLowered) {
    bool raised = BevelInner == bvRaised;
    r = Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, BevelWidth);
  }
  if (!Caption.empty()) {
    c.Font.Assign(Font);
    c.Brush.Style = bsClear;
    Rect e = c.TextExtent(Caption);
    c.TextOut((width_ - e.width()) / 2, (height_ - e.height()) / 2, Caption);
  }
}

// ---- buttons ------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  width_ = 75;
  height_ = 25;
  parent_color_ = false;
  color_ = clBtnFace;
  Font.Color = clBtnText;
}

const ClassInfo& TButtonControl::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TButtonControl";
    i.parent = &TWinControl::StaticClass();
    i.props = Join({{props::Str<TButtonControl>("Caption", [](TButtonControl* c) { return c->Caption; },
                                                [](TButtonControl* c, const std::string& s) { c->Caption = s; c->Invalidate(); }),
                     FontProp<TButtonControl>(&TButtonControl::Font)},
                    VisibilityProps<TButtonControl>(),
                    {props::EventProp<TButtonControl>("OnClick", &TButtonControl::OnClick),
                     props::EventProp<TButtonControl>("OnMouseDown", &TButtonControl::OnMouseDown),
                     props::EventProp<TButtonControl>("OnMouseMove", &TButtonControl::OnMouseMove),
                     props::EventProp<TButtonControl>("OnMouseUp", &TButtonControl::OnMouseUp)}});
    return i;
  }();
  return info;
}

// down_ says how the button is drawn, tracking_ that the left button was pressed here and is still
// held. The two part when the pointer leaves while held: MouseMove then raises the button and
// presses it again on return.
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
    if (down_) {
      down_ = false;
      Invalidate();
    }
  }
  // Called last, so whatever the base class sets off finds the button already released.
  TWinControl::MouseUp(b, s, x, y);
}

void TButtonControl::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  Rect r = ClientRect();
  c.Brush.Color = clBtnFace;
  c.FillRect(r);
  // Two one-pixel frames, with the colours swapped while pressed. A button of 75 by 25 is left
  // with the face (2, 2, 73, 23).
  Rect inner = down_ ? Frame3D(c, r, clBlack, clBtnHighlight, 1) : Frame3D(c, r, clBtnHighlight, clBlack, 1);
  inner = down_ ? Frame3D(c, inner, clBtnShadow, clBtnFace, 1) : Frame3D(c, inner, clBtnFace, clBtnShadow, 1);
  PaintFace(c, inner, down_);
}

void TButtonControl::PaintFace(TCanvas& c, const Rect& face, bool down) {
  if (Caption.empty()) return;
  c.Font.Assign(Font);
  c.Brush.Style = bsClear;
  Rect e = c.TextExtent(Caption);
  int shift = down ? 1 : 0;
  // Centred on the whole button, not on face; pressing moves the text one pixel right and down. At
  // a width of 75, a text of 40 starts at 17, or at 18 when pressed.
  c.TextOut((width_ - e.width()) / 2 + shift, (height_ - e.height()) / 2 + shift, Caption);
}

const ClassInfo& TButton::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TButton";
    i.parent = &TButtonControl::StaticClass();
    i.create = Creator<TButton>();
    i.props = {props::Int<TButton>("ModalResult", [](TButton* c) -> int64_t { return c->ModalResult; },
                                   [](TButton* c, int64_t v) { c->ModalResult = int(v); }, 0),
               props::Bool<TButton>("Default", [](TButton* c) { return c->Default; },
                                    [](TButton* c, bool v) { c->Default = v; }, false)};
    return i;
  }();
  return info;
}

void TButton::Click() {
  // A ModalResult of 0 means the button does not close its form. Otherwise the result is passed on
  // before the inherited Click runs.
  if (ModalResult != 0) {
    if (TForm* f = ParentForm()) Application->EndModal(f, ModalResult);
  }
  TButtonControl::Click();
}

const ClassInfo& TBitBtn::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TBitBtn";
    i.parent = &TButton::StaticClass();
    i.create = Creator<TBitBtn>();
    // NumGlyphs is accepted but not kept: the getter reports 1, the default, so it is not written
    // either.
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
  // Same target and origin as c, but clipped to the face, so a glyph larger than the face cannot
  // cover the frame. face is in control coordinates and the clip in target pixels: with the origin
  // at (110, 45), the face (2, 2, 73, 23) becomes (112, 47, 183, 68). Intersecting with the
  // current clip keeps the drawing inside the area being repainted.
  TCanvas inner(c.Target(), c.OriginX(), c.OriginY(),
                Rect{c.OriginX() + face.left, c.OriginY() + face.top, c.OriginX() + face.right, c.OriginY() + face.bottom}
                    .intersect(c.Clip()));
  inner.Draw((width_ - glyph_.Width()) / 2 + shift, (height_ - glyph_.Height()) / 2 + shift, &glyph_);
}

// Definitions may name these classes once the toolkit is up.
void RegisterStandardControls() {
  // Only classes with a create function are entered; their base classes are reached through the
  // parent links. A repeated call stores the same pointers again and changes nothing.
  for (const ClassInfo* c : {&TImage::StaticClass(), &TLabel::StaticClass(), &TPanel::StaticClass(),
                             &TButton::StaticClass(), &TBitBtn::StaticClass()}) {
    RegisterClassInfo(c);
  }
}
