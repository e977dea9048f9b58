/*
 * Runs a window's life: its property list, creation, placing, showing and hiding, and the way its
 * picture reaches the screen. Invalidation marks the window dirty and gathers damage; Image paints
 * the controls into a buffer kept by the window, and Present hands the backend either all of it or
 * only the damaged rectangles. Where the toolkit draws the caption frame itself, a second, larger
 * buffer holds frame and client area together. Showing, hiding and activating are passed on to the
 * application, which has to exist by then.
 */
#include "platform/toolkit/form.h"

#include <algorithm>

#include "platform/toolkit/application.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/streaming.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;

// ---- TForm --------------------------------------------------------------------------

namespace {

PropInfo FormColor() {
  return props::ColorProp(
      "Color", [](TPersistent* o) { return static_cast<TForm*>(o)->Color(); },
      [](TPersistent* o, TColor c) { static_cast<TForm*>(o)->SetColor(c); }, clBtnFace);
}

}  // namespace

const ClassInfo& TForm::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TForm";
    i.parent = &TWinControl::StaticClass();
    i.props = {
        props::SetField<TForm>("BorderIcons", &TForm::BorderIcons, {"biSystemMenu", "biMinimize", "biMaximize"}),
        props::EnumField<TForm, TFormBorderStyle>(
            "BorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
            &TForm::BorderStyle, bsSizeable),
        props::Str<TForm>("Caption", [](TForm* f) { return f->Caption(); },
                          [](TForm* f, const std::string& s) { f->SetCaption(s); }),
        props::Int<TForm>("ClientHeight", [](TForm* f) -> int64_t { return f->ClientHeight(); },
                          [](TForm* f, int64_t v) { f->SetClientHeight(int(v)); }, std::nullopt),
        props::Int<TForm>("ClientWidth", [](TForm* f) -> int64_t { return f->ClientWidth(); },
                          [](TForm* f, int64_t v) { f->SetClientWidth(int(v)); }, std::nullopt),
        FormColor(),
        [] {
          PropInfo p;
          p.name = "Font";
          // Gives access to the form's own font object, so the font's properties are set in place
          // rather than by replacing the font.
          p.sub = [](TPersistent* o) -> TPersistent* { return &static_cast<TForm*>(o)->Font; };
          return p;
        }(),
        props::ComponentRef<TForm, TPopupMenu>("PopupMenu", &TForm::PopupMenu),
        props::EnumField<TForm, TPosition>("Position",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
                             &TForm::Position, poDesigned),
        props::EnumField<TForm, TWindowState>("WindowState", {"wsNormal", "wsMinimized", "wsMaximized"}, &TForm::WindowState,
                                wsNormal),
        props::Int<TForm>("PixelsPerInch", [](TForm* f) -> int64_t { return f->PixelsPerInch; },
                          [](TForm* f, int64_t v) { f->PixelsPerInch = int(v); }, 96),
        props::Int<TForm>("TextHeight", [](TForm* f) -> int64_t { return f->TextHeight; },
                          [](TForm* f, int64_t v) { f->TextHeight = int(v); }, 13),
        props::EventProp<TForm>("OnActivate", &TForm::OnActivate),
        props::EventProp<TForm>("OnCreate", &TForm::OnCreate),
        props::EventProp<TForm>("OnDeactivate", &TForm::OnDeactivate),
        props::EventProp<TForm>("OnDestroy", &TForm::OnDestroy),
        props::EventProp<TForm>("OnHide", &TForm::OnHide),
        props::EventProp<TForm>("OnShow", &TForm::OnShow),
        props::EventProp<TForm>("OnClick", &TForm::OnClick),
        props::EventProp<TForm>("OnMouseMove", &TForm::OnMouseMove),
        props::EventProp<TForm>("OnMouseDown", &TForm::OnMouseDown),
        props::EventProp<TForm>("OnMouseUp", &TForm::OnMouseUp),
    };
    return i;
  }();
  return info;
}

// Returned by value; the parent pointer stays good because TForm's record is a static that lives
// to the end of the program.
ClassInfo FormClassInfo(const std::string& class_name) {
  ClassInfo info;
  info.name = class_name;
  info.parent = &TForm::StaticClass();
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  visible_ = false;
  parent_color_ = false;
  color_ = clBtnFace;
  width_ = 320;
  height_ = 240;
  id_ = Application ? Application->NewWindowId() : 0;
  // A new window starts hidden and unpainted, which is work for painting ahead, so it counts as a
  // change.
  ++hidden_changes_;
  alive_.push_back(this);
}

// The window leaves the list and the application first, so neither still refers to it while it is
// taken apart. Its components go while the form's own members still exist, and the backend window
// goes last.
TForm::~TForm() {
  std::erase(alive_, this);
  if (Application) Application->FormDestroyed(this);
  DestroyComponents();
  if (created_in_backend_) plat::backend().destroy_window(id_);
}

void TForm::SetCaption(const std::string& s) {
  caption_ = s;
  if (!created_in_backend_) return;
  // The main window shows the application's title instead; its own caption is stored all the same.
  const std::string title = (Application && this == Application->MainForm) ? Application->Title : s;
  plat::backend().set_title(id_, title);
  // Keeps the remembered setup equal to what the backend window now has.
  if (created_ahead_) ahead_setup_.title = title;
  // The frame's caption is part of our own picture, so it has to be sent again. A dirty window is
  // left to its coming paint.
  if (framed_ && visible_ && !dirty_) Present(true);
}

// The definition is read before OnCreate runs, so the handler finds the components and properties
// already filled in.
void TForm::CreateFromDefinition() {
  if (FromDefinition) ReadDefinition(this, ClassName());
  DoCreate();
}

void TForm::DoCreate() {
  Application->Guard([this] { OnCreate(this); });
}

plat::WindowKind TForm::Kind() const {
  switch (BorderStyle) {
    case bsNone: return plat::WindowKind::Borderless;
    case bsToolWindow:
    case bsSizeToolWin: return plat::WindowKind::ToolWindow;
    default: return plat::WindowKind::Dialog;
  }
}

bool TForm::HasSystemMenu() const {
  return std::any_of(BorderIcons.begin(), BorderIcons.end(), [](const std::string& s) { return SameIdent(s, "biSystemMenu"); });
}

void TForm::Place() {
  // A maximised window takes the size of the screen and sits at 0,0; left_ and top_ keep their
  // values.
  if (WindowState == wsMaximized) {
    int sw = 0, sh = 0;
    plat::backend().screen_size(sw, sh);
    screen_x_ = 0;
    screen_y_ = 0;
    SetBounds(left_, top_, sw, sh);
  } else {
    PlaceAt(screen_x_, screen_y_);
  }
  placed_ = true;
}

// The first three positions take the designed corner; the others centre the window on the screen.
// A window of 320 by 240 on a screen of 1024 by 768 lands at 352,264, and one larger than the
// screen gets negative coordinates.
void TForm::PlaceAt(int& x, int& y) const {
  if (Position == poDesigned || Position == poDefault || Position == poDefaultPosOnly) {
    x = left_;
    y = top_;
    return;
  }
  int sw = 0, sh = 0;
  plat::backend().screen_size(sw, sh);
  x = (sw - width_) / 2;
  y = (sh - height_) / 2;
}

void TForm::SetVisible(bool v) {
  if (v) {
    Show();
  } else {
    Hide();
  }
}

// visible_ turns true only after OnShow has run, so the handler can still call the showing off
// through Hide. A window already visible is just activated, without another OnShow.
void TForm::Show() {
  if (!visible_) {
    showing_ = true;
    show_cancelled_ = false;
    // Reported where it is dispatched; the window is shown all the same and
    // the handler that showed it goes on.
    Application->Guard([this] { OnShow(this); });
    showing_ = false;
    // A window that closes itself while it is being shown stays hidden.
    if (show_cancelled_) {
      show_cancelled_ = false;
      return;
    }
    visible_ = true;
    Application->FormShown(this);
  }
  Application->ActivateForm(this);
}

void TForm::Hide() {
  // Inside OnShow the window is not visible yet, so the request is only noted here and Show acts
  // on it; OnHide does not run in that case.
  if (showing_) show_cancelled_ = true;
  if (!visible_) return;
  visible_ = false;
  Application->FormHidden(this);
  OnHide(this);
}

void TForm::Close() {
  if (Application && this == Application->MainForm) {
    Application->Terminate();
    return;
  }
  Hide();
}

bool TForm::Active() const { return Application && Application->ActiveForm() == this; }

void TForm::Release() {
  // Deleting is put off because the caller may be one of this window's own handlers. The message
  // holds a bare pointer, so nothing else may delete the window before it runs.
  Application->PostMessage([this] { delete this; });
}

const Pixmap& TForm::Image() {
  if (dirty_ || image_.width != width_ || image_.height != height_) {
    // One buffer for the window's life: a fresh one costs its page faults on
    // every paint. It is not cleared: the window's background, or a control
    // covering it, paints every pixel.
    if (image_.width != width_ || image_.height != height_) image_ = Pixmap(width_, height_);
    // Cleared first: a control that resizes itself while painting asks again.
    dirty_ = false;
    // While this is set, InvalidateRect does not count changes to a hidden window; otherwise its
    // own paint would look like new work. It therefore has to be reset when painting throws as
    // well.
    painting_ = true;
    try {
      PaintTo(image_, 0, 0, image_.bounds());
    } catch (...) {
      painting_ = false;
      throw;
    }
    painting_ = false;
  }
  return image_;
}

bool TForm::Composed() const { return !dirty_ && image_.width == width_ && image_.height == height_ && !image_.empty(); }

void TForm::ReleaseImage() {
  image_ = Pixmap();
  // Set directly rather than through InvalidateRect, so freeing the image does not count as a
  // change that calls for painting it ahead again.
  dirty_ = true;
}

void TForm::PaintNow() {
  // Worked out before Image runs, because Image replaces a buffer of the wrong size and the
  // difference would be gone.
  const bool resized = image_.width != width_ || image_.height != height_;
  dirty_ = true;
  Image();
  if (visible_ && created_in_backend_) Present(resized);
}

void TForm::PresentAgain() {
  if (!visible_ || !created_in_backend_) return;
  Image();
  Present(true);
}

void TForm::Present(bool whole) {
  // Nothing said what changed (a repaint asked for as such): all of it.
  whole = whole || damage_.Empty();
  if (framed_) {
    PresentFramed(whole);
  } else if (whole) {
    plat::backend().present(id_, image_);
  } else {
    plat::backend().present_changed(id_, image_, damage_.Rects());
  }
  // Cleared only after sending, since both ways of sending read it. Damage to a window that is not
  // presented keeps adding up until it is.
  damage_.Clear();
}

// Without a frame the insets are zero and this equals the client rectangle. With insets of 3 left,
// right and bottom and 22 on top, a 320 by 240 window at 100,100 gives 97,78,423,343.
Rect TForm::OuterRect() const {
  const plat::toolkit::FrameInsets in = framed_ ? plat::toolkit::FrameOf(Kind()) : plat::toolkit::FrameInsets{};
  return Rect{screen_x_ - in.left, screen_y_ - in.top, screen_x_ + width_ + in.right, screen_y_ + height_ + in.bottom};
}

void TForm::ShowActive(bool active) {
  if (frame_active_ == active) return;
  frame_active_ = active;
  // If the picture is out of date nothing is sent now; the next paint brings the new frame look
  // with it.
  if (visible_ && created_in_backend_ && Composed()) Present(true);
}

void TForm::ShowClosePressed(bool pressed) {
  if (close_pressed_ == pressed) return;
  close_pressed_ = pressed;
  if (visible_ && created_in_backend_ && Composed()) Present(true);
}

void TForm::PresentFramed(bool whole) {
  const plat::toolkit::FrameInsets in = plat::toolkit::FrameOf(Kind());
  const int w = image_.width + in.left + in.right, h = image_.height + in.top + in.bottom;
  plat::toolkit::FrameLook look;
  look.caption = Application && this == Application->MainForm ? Application->Title : caption_;
  look.active = frame_active_;
  look.close_box = HasSystemMenu();
  look.close_pressed = close_pressed_;
  // The frame is painted again only when it changes; of the client area only what changed is copied.
  if (framed_image_.width != w || framed_image_.height != h) framed_image_ = Pixmap(w, h), whole = true;
  if (!(look == painted_look_)) {
    plat::toolkit::PaintFrame(framed_image_, Kind(), look);
    painted_look_ = look;
    // The frame has been painted anew, so the whole client area is copied in again and everything
    // is sent.
    whole = true;
  }
  std::vector<Rect> changed = whole ? std::vector<Rect>{image_.bounds()} : damage_.Rects();
  for (Rect& r : changed) {
    // Keeps the row copies inside the image, whatever rectangle was reported.
    r = r.intersect(image_.bounds());
    for (int y = r.top; y < r.bottom; ++y) {
      std::copy_n(&image_.pixels[size_t(y) * size_t(image_.width) + size_t(r.left)], r.width(),
                  &framed_image_.pixels[size_t(y + in.top) * size_t(w) + size_t(in.left + r.left)]);
    }
    // From client to framed coordinates, which is what the backend is given. With insets of 3 left
    // and 22 on top, 10,10,20,20 becomes 13,32,23,42.
    r = Rect{r.left + in.left, r.top + in.top, r.right + in.left, r.bottom + in.top};
  }
  if (whole) {
    plat::backend().present(id_, framed_image_);
  } else {
    plat::backend().present_changed(id_, framed_image_, changed);
  }
}

void TForm::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  c.Brush.Color = Color();
  // Has to cover the whole client area: Image does not clear its buffer, so any pixel left out
  // here would show an older picture.
  c.FillRect(ClientRect());
}
