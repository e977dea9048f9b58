#pragma once
// The bases of every control: plain, graphic and windowed ones, and the
// property groups they share.
#include <string>
#include <vector>

#include "platform/toolkit/graphics.h"

class TWinControl;
class TForm;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;
using TMouseEventSig = void(TObject*, TMouseButton, TShiftState, int, int);
using TMouseMoveEventSig = void(TObject*, TShiftState, int, int);
using TNotifySig = void(TObject*);

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11,
                  crNo = -12, crAppStart = -19, crHandPoint = -21;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TControlStyleFlag : unsigned {
  csAcceptsControls = 1,
  csCaptureMouse = 2,
  csClickEvents = 4,
  csDblClicks = 8,
  csOpaque = 16,
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  plat::Rect BoundsRect() const { return plat::Rect{left_, top_, left_ + width_, top_ + height_}; }
  plat::Rect ClientRect() const { return plat::Rect{0, 0, width_, height_}; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }

  TCursor Cursor = crDefault;
  std::string Hint;
  int HelpContext = 0;
  bool ShowHint = false;
  unsigned ControlStyle = csCaptureMouse | csClickEvents | csDblClicks;

  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool v);
  // The colour the control paints with: its parent's while ParentColor is set.
  TColor EffectiveColor() const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* p);
  void SetParentComponent(TComponent* parent) override;
  TComponent* GetParentComponent() const override;
  TForm* ParentForm() const;

  virtual bool IsWindowed() const { return false; }

  // Requests a paint of the window on its next idle pass.
  void Invalidate();
  // Paints the window at once.
  void Repaint();
  void Refresh() { Repaint(); }
  void Update() {}

  Event<TNotifySig> OnClick;
  Event<TNotifySig> OnDblClick;
  Event<TMouseMoveEventSig> OnMouseMove;
  Event<TMouseEventSig> OnMouseDown;
  Event<TMouseEventSig> OnMouseUp;

  // Called by the window with coordinates relative to this control.
  virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y) { OnMouseDown(this, b, s, x, y); }
  virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y) { OnMouseUp(this, b, s, x, y); }
  virtual void MouseMove(TShiftState s, int x, int y) { OnMouseMove(this, s, x, y); }
  virtual void Click() { OnClick(this); }
  virtual void DblClick() { OnDblClick(this); }

  // Draws the control onto the window image; origin is the control's top left
  // in window pixels and clip what its parents leave visible.
  virtual void PaintTo(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) {}
  // Paints every pixel of its bounds, so nothing beneath it shows.
  virtual bool Opaque() const { return false; }

  // Position of the control's top left in its window's client area.
  void WindowOrigin(int& x, int& y) const;
  // Its bounds in its window's client area.
  plat::Rect WindowRect() const;

  // Every picture the control (and what it holds) paints from.
  virtual void ForEachPicture(const std::function<void(TBitmap&)>& fn) {}

 protected:
  virtual void ColorChanged();
  void RequestAlign();
  friend class TWinControl;

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clBtnFace;
  bool parent_color_ = true;
  TAlign align_ = alNone;
  TWinControl* parent_ = nullptr;
};

// A control with a canvas and a Paint of its own.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  TCanvas* Canvas() { return &canvas_; }
  void PaintTo(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) override;

 protected:
  virtual void Paint() {}
  TCanvas canvas_;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  bool IsWindowed() const override { return true; }

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(size_t(i)); }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  int TabOrder = -1;
  bool TabStop = false;

  // The topmost visible, enabled control at (x, y) in this control's
  // coordinates, searching windowed controls first; this when none.
  TControl* ControlAtPos(int x, int y);

  void PaintTo(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) override;
  void AlignControls();
  void ForEachPicture(const std::function<void(TBitmap&)>& fn) override;

 protected:
  // Background and frame before the children; it must fill the client area.
  virtual void PaintSelf(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip);
  std::vector<TControl*> controls_;
};

// Property groups that every kind of control shares.
namespace props {

PropInfo Align();

template <class T>
std::vector<PropInfo> MouseEvents() {
  return {EventProp<T>("OnClick", &T::OnClick), EventProp<T>("OnDblClick", &T::OnDblClick),
          EventProp<T>("OnMouseDown", &T::OnMouseDown), EventProp<T>("OnMouseMove", &T::OnMouseMove),
          EventProp<T>("OnMouseUp", &T::OnMouseUp)};
}

template <class T>
std::vector<PropInfo> VisibilityProps() {
  return {Bool<T>("Visible", [](T* c) { return c->Visible(); }, [](T* c, bool v) { c->SetVisible(v); }, true),
          Bool<T>("Enabled", [](T* c) { return c->Enabled(); }, [](T* c, bool v) { c->SetEnabled(v); }, true),
          Bool<T>("ShowHint", [](T* c) { return c->ShowHint; }, [](T* c, bool v) { c->ShowHint = v; }, false)};
}

// The control's own colour, stored only while it has one.
PropInfo ColorPropOf();
PropInfo ParentColorProp();

// Alignment of a caption; a change repaints.
template <class T>
PropInfo AlignmentProp(TAlignment def) {
  return Enum<T>(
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
  p.sub = [member](TPersistent* o) -> TPersistent* { return &(static_cast<T*>(o)->*member); };
  return p;
}

std::vector<PropInfo> Join(std::initializer_list<std::vector<PropInfo>> parts);

}  // namespace props
