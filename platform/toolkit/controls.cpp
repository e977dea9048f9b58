/*
 * Keeps a tree of controls placed, coloured, painted and hit-tested inside a form, and describes
 * their properties so definitions can be read and written. Parent and child point at each other
 * without owning: parent_ and controls_ change together in InsertControl and RemoveControl, which
 * SetParent calls in order. A change of bounds, visibility or colour leads to Invalidate, which
 * climbs parent_ to the form and marks a rectangle there. Painting goes back down through PaintTo,
 * each level adding the child's offset and narrowing the clip; ControlAtPos follows the same path
 * with a point.
 */
#include "platform/toolkit/controls.h"

#include <algorithm>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

using plat::Pixmap;
using plat::Rect;

namespace {

// Properties carry int64_t while controls hold int, so values must fit an int. The geometry
// setters end in SetBounds, so reading one of them also realigns children and invalidates.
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
// Searched by name when reading and by value when writing, so a cursor added here works both ways.
constexpr NamedCursor kCursorNames[] = {{"crDefault", crDefault}, {"crNone", crNone},       {"crArrow", crArrow},
                                        {"crCross", crCross},     {"crIBeam", crIBeam},     {"crHourGlass", crHourGlass},
                                        {"crNo", crNo},           {"crAppStart", crAppStart}, {"crHandPoint", crHandPoint}};

PropInfo CursorProp() {
  PropInfo p;
  p.name = "Cursor";
  p.read = [](TPersistent* o, const Value& v, TReader&) {
    auto* c = static_cast<TControl*>(o);
    if (auto* i = std::get_if<int64_t>(&v)) {
      // A number is taken unchecked, so a cursor without a name survives reading and writing: 5
      // comes back as 5, while -11 is written as crHourGlass.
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
    // The default is left out of the definition, which relies on Cursor starting as crDefault.
    if (cur == crDefault) return std::nullopt;
    for (const auto& n : kCursorNames) {
      if (n.value == cur) return Value(Ident{n.name});
    }
    return Value(int64_t(cur));
  };
  return p;
}

// Help properties are kept for definitions made with them; nothing uses them.
PropInfo IgnoredIdent(const std::string& name, const std::string& def) {
  PropInfo p;
  p.name = name;
  // Any value is accepted and dropped, so a definition holding the property still loads, but
  // writing it again leaves the property out.
  p.read = [](TPersistent*, const Value&, TReader&) {};
  p.write = [def](TPersistent*) -> std::optional<Value> { return std::nullopt; };
  return p;
}

}  // namespace

// The published properties every control shares.
const ClassInfo& TControl::StaticClass() {
  // Built on the first call and kept for good. Asking the base class for its info through a
  // function builds that first, whatever the order in which source files are initialised.
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TControl";
    i.parent = &TComponent::StaticClass();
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
  if (Application) Application->ControlDestroyed(this);
  // Leaves the parent's list before the memory goes, or the next paint or hit test would follow a
  // dangling pointer.
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Besides saving a repaint, this stops realignment from descending into children whose bounds
  // did not change.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Where it stood shows what lies beneath now.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Aligned children depend on this size, so they are placed again before the new area is
  // invalidated.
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
  // Setting the same colour still counts while the parent's is in use, because it makes the colour
  // the control's own.
  if (c == color_ && !parent_color_) return;
  color_ = c;
  parent_color_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool v) {
  // color_ is kept, so switching back to false brings the earlier colour back.
  parent_color_ = v;
  ColorChanged();
}

TColor TControl::EffectiveColor() const {
  // Climbs until an ancestor has its own colour. A control without a parent falls back to color_
  // even when parent_color_ is set.
  if (parent_color_ && parent_) return parent_->EffectiveColor();
  return color_;
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetAlign(TAlign a) {
  // Going back to alNone leaves the bounds as the last alignment set them; the siblings are still
  // laid out again.
  align_ = a;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControls();
}

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  // RemoveControl clears parent_ and InsertControl sets it, so this order matters: reversed, the
  // control would be taken out under the wrong parent. With a null p the control ends up without a
  // parent and RequestAlign does nothing.
  if (parent_) parent_->RemoveControl(this);
  if (p) p->InsertControl(this);
  RequestAlign();
}

void TControl::SetParentComponent(TComponent* parent) {
  // A component that cannot hold controls, or null, leaves the present parent in place.
  if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    c = c->parent_;
  }
  return nullptr;
}

void TControl::Invalidate() {
  // Without a form above it there is nothing to repaint, so controls can be set up before they are
  // placed in one.
  if (TForm* f = ParentForm()) f->InvalidateRect(WindowRect());
}

void TControl::Repaint() {
  if (TForm* f = ParentForm()) {
    f->InvalidateRect(WindowRect());
    f->PaintNow();
  }
}

plat::Rect TControl::WindowRect() const {
  int x, y;
  WindowOrigin(x, y);
  return plat::Rect{x, y, x + width_, y + height_};
}

void TControl::WindowOrigin(int& x, int& y) const {
  x = 0;
  y = 0;
  // Stops at the form without adding its position, since the result is relative to its client
  // area. A control at (10, 5) in a panel at (100, 50) gives (110, 55).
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

void TGraphicControl::PaintTo(Pixmap& target, int ox, int oy, const Rect& clip) {
  Rect own{ox, oy, ox + width_, oy + height_};
  Rect c = own.intersect(clip);
  if (c.empty()) return;
  canvas_.Bind(&target, ox, oy, c);
  // The brush is reset before each Paint, so what an earlier Paint left in it does not carry over.
  canvas_.Brush.Color = EffectiveColor();
  canvas_.Brush.Style = bsSolid;
  Paint();
  // The target is only lent for this call; unbinding keeps the canvas from holding a pointer to it
  // afterwards.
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

TWinControl::~TWinControl() {
  // Children may outlive this control. Clearing their parent_ keeps their own destructors from
  // calling RemoveControl on a destroyed parent.
  for (TControl* c : controls_) c->parent_ = nullptr;
}

// Does not look for an earlier parent or a duplicate entry; SetParent deals with both before
// calling.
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

TControl* TWinControl::ControlAtPos(int x, int y) {
  // Windowed children lie above the others; among each kind the later one wins.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      // Pass 0 takes windowed children and pass 1 graphic ones, the reverse of the passes in
      // PaintTo, because the search runs from the top down.
      if (c->IsWindowed() != (pass == 0)) continue;
      if (!c->Visible() || !c->BoundsRect().contains(x, y)) continue;
      // A windowed child under the point ends the search, answering with one of its descendants or
      // itself. For a panel at (100, 50), the point (120, 60) becomes (20, 10).
      if (auto* w = dynamic_cast<TWinControl*>(c)) return w->ControlAtPos(x - c->Left(), y - c->Top());
      // A disabled graphic control lets the point through to whatever lies beneath it.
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
  // painted: a film over a picture costs the film alone.
  auto paints = [](TControl* k, int pass) { return k->IsWindowed() == (pass == 1) && k->Visible(); };
  int first_pass = 0;
  size_t first = 0;
  bool covered = false;
  // Searches from the topmost child down, the reverse of the painting order, so the first hit
  // hides the most. One child must cover the whole clip alone; two that each cover half do not
  // count.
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
  // A covering child also hides the background, so PaintSelf is skipped entirely.
  if (!covered) PaintSelf(target, ox, oy, c);
  for (int pass = first_pass; pass < 2; ++pass) {
    // The start index holds only for the pass of the covering child. If graphic child 1 covers the
    // clip, graphic painting starts at 1, but windowed painting starts at 0 because all of those
    // lie above it.
    for (size_t i = pass == first_pass ? first : 0; i < controls_.size(); ++i) {
      TControl* k = controls_[i];
      if (paints(k, pass)) k->PaintTo(target, ox + k->Left(), oy + k->Top(), c);
    }
  }
}

void TWinControl::ForEachPicture(const std::function<void(TBitmap&)>& fn) {
  // Hidden children are visited too, and windowed ones pass fn on to their own children.
  for (TControl* c : controls_) c->ForEachPicture(fn);
}

void TWinControl::AlignControls() {
  // Each aligned child takes its share of what those before it in the list left over. In 200 by
  // 100, an alTop child 20 high gets the full width, an alLeft child 50 wide then gets (0, 20) at
  // 50 by 80, and an alClient child after them gets (50, 20) at 150 by 80.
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


// ---- property groups the controls share -----------------------------------------------

PropInfo props::Align() {
  // The position of a name is its TAlign value, so the list must keep the order of the enum.
  return props::Enum<TControl>(
      "Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
      [](TControl* c) { return int(c->Align()); }, [](TControl* c, int v) { c->SetAlign(TAlign(v)); }, 0);
}

PropInfo props::ColorPropOf() {
  PropInfo p = props::ColorProp(
      "Color", [](TPersistent* o) { return static_cast<TControl*>(o)->Color(); },
      [](TPersistent* o, TColor c) { static_cast<TControl*>(o)->SetColor(c); }, std::nullopt);
  // Stored only when the control has a colour of its own.
  auto write = p.write;
  p.write = [write](TPersistent* o) -> std::optional<Value> {
    if (static_cast<TControl*>(o)->ParentColor()) return std::nullopt;
    return write(o);
  };
  return p;
}

PropInfo props::ParentColorProp() {
  return props::Bool<TControl>(
      "ParentColor", [](TControl* c) { return c->ParentColor(); }, [](TControl* c, bool v) { c->SetParentColor(v); },
      true);
}

std::vector<PropInfo> props::Join(std::initializer_list<std::vector<PropInfo>> parts) {
  std::vector<PropInfo> out;
  // The groups keep their order, and a property named in two of them appears twice.
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
