/*
 * Runs forms, timers, pop-up menus, modal boxes and cursors on top of one message loop. A loop
 * turn handles one posted call or one input event; when neither is left it paints, runs the pumps,
 * fires timers and then waits in the backend. TApplication holds the window order in menu_window_,
 * modal_, floating_ and stack_, and ApplyStack mirrors it to the backend. Forms report being
 * shown, hidden and destroyed, so that it can update these lists and drop its pointers to them.
 * InitToolkit has to come first, as much of the code uses Application without a null test.
 */
#include "platform/forms.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/cursor_file.h"
#include "platform/resources.h"
#include "platform/text/text.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- backend registry --------------------------------------------------------------

namespace plat {
namespace {
Backend* g_backend = nullptr;

// Stands in until a real backend is installed: no windows, no input.
class NullBackend : public Backend {
 public:
  // A fixed size lets forms be placed without a display: a 320 x 240 form is centred at (352,
  // 264).
  void screen_size(int& w, int& h) override { w = 1024; h = 768; }
  void create_window(WindowId, const WindowSpec&) override {}
  void destroy_window(WindowId) override {}
  void set_title(WindowId, const std::string&) override {}
  void move_window(WindowId, int, int, int, int) override {}
  void set_visible(WindowId, bool) override {}
  void apply_stack(const std::vector<WindowId>&, WindowId) override {}
  void present(WindowId, const Pixmap&) override {}
  void set_cursor(const CursorShape&) override {}
  void poll(std::vector<InputEvent>&) override {}
  void wait(Millis) override {}
  void pointer(int& x, int& y) override { x = y = -1; }
};
}  // namespace

Backend& backend() {
  static NullBackend null;
  return g_backend ? *g_backend : null;
}
void set_backend(Backend* b) { g_backend = b; }
}  // namespace plat

// ---- TForm --------------------------------------------------------------------------

namespace {

// Describes an enum member that definitions spell as an identifier. A value is its name's position
// in the list, so the names must follow the enum's order and cover all its values: "bsDialog" is
// at index 3 and is stored as E(3). A name not in the list throws EDefinitionError.
template <class E>
PropInfo EnumField(const std::string& name, std::vector<std::string> names, E TForm::*member, E def) {
  PropInfo p;
  p.name = name;
  p.read = [name, names, member](TPersistent* o, const Value& v, TReader&) {
    std::string id = props::AsIdent(v, name);
    auto it = std::find(names.begin(), names.end(), id);
    if (it == names.end()) throw EDefinitionError("Ungültiger Wert " + id + " für die Eigenschaft " + name);
    static_cast<TForm*>(o)->*member = E(it - names.begin());
  };
  p.write = [names, member, def](TPersistent* o) -> std::optional<Value> {
    E e = static_cast<TForm*>(o)->*member;
    // The default is reported as nothing to write.
    if (e == def) return std::nullopt;
    return Value(Ident{names[size_t(e)]});
  };
  return p;
}

PropInfo FormColor() {
  return props::ColorProp(
      "Color", [](TPersistent* o) { return static_cast<TForm*>(o)->Color(); },
      [](TPersistent* o, TColor c) { static_cast<TForm*>(o)->SetColor(c); }, clBtnFace);
}

PropInfo BorderIconsProp() {
  PropInfo p;
  p.name = "BorderIcons";
  p.read = [](TPersistent* o, const Value& v, TReader&) {
    auto* set = std::get_if<SetValue>(&v);
    // WrongType must not return, since set is dereferenced right after.
    if (!set) props::WrongType("BorderIcons", "eine Menge");
    static_cast<TForm*>(o)->BorderIcons = *set;
  };
  p.write = [](TPersistent* o) -> std::optional<Value> {
    const SetValue& s = static_cast<TForm*>(o)->BorderIcons;
    // The set is compared as a whole: with one icon missing, it is written out in full.
    if (s == SetValue{"biSystemMenu", "biMinimize", "biMaximize"}) return std::nullopt;
    return Value(s);
  };
  return p;
}

}  // namespace

// The table is built at the first call and shared from then on. BorderStyle, Position and
// WindowState go straight into their members, while captions, sizes and the colour pass through
// setters, so reading a definition has the same effects as setting them in code.
const ClassInfo& TForm::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TForm";
    i.parent = &TWinControl::StaticClass();
    i.props = {
        BorderIconsProp(),
        EnumField<TFormBorderStyle>(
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
          // Font has no read or write of its own; sub hands out the form's Font member, which the
          // form keeps owning.
          p.sub = [](TPersistent* o) -> TPersistent* { return &static_cast<TForm*>(o)->Font; };
          return p;
        }(),
        props::ComponentRef<TForm, TPopupMenu>("PopupMenu", &TForm::PopupMenu),
        EnumField<TPosition>("Position",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
                             &TForm::Position, poDesigned),
        EnumField<TWindowState>("WindowState", {"wsNormal", "wsMinimized", "wsMaximized"}, &TForm::WindowState,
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

// A form starts hidden, so the first Show() runs OnShow and reaches FormShown. No backend window
// exists yet; FormShown makes it at the first showing.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
  visible_ = false;
  parent_color_ = false;
  color_ = clBtnFace;
  width_ = 320;
  height_ = 240;
  // Without an Application the id is 0, which ApplyStack uses for "no active window".
  id_ = Application ? Application->NewWindowId() : 0;
}

// The order matters: FormDestroyed asks the hovered and last clicked controls for their form, so
// it has to run while the controls still exist. The backend window goes last, and only if one was
// made.
TForm::~TForm() {
  if (Application) Application->FormDestroyed(this);
  DestroyComponents();
  if (created_in_backend_) plat::backend().destroy_window(id_);
}

void TForm::SetCaption(const std::string& s) {
  caption_ = s;
  // The main form's window carries the application's title; its own caption is stored but does not
  // reach the window.
  if (created_in_backend_) plat::backend().set_title(id_, (Application && this == Application->MainForm) ? Application->Title : s);
}

// The definition is read first because it can bind OnCreate. Without a definition OnCreate runs
// all the same.
void TForm::CreateFromDefinition() {
  if (FromDefinition) ReadDefinition(this, ClassName());
  DoCreate();
}

void TForm::DoCreate() {
  // An exception in OnCreate becomes an error box, and the form stays alive.
  Application->Guard([this] { OnCreate(this); });
}

// The single, sizeable and dialog borders all give a Dialog window.
plat::WindowKind TForm::Kind() const {
  switch (BorderStyle) {
    case bsNone: return plat::WindowKind::Borderless;
    case bsToolWindow:
    case bsSizeToolWin: return plat::WindowKind::ToolWindow;
    default: return plat::WindowKind::Dialog;
  }
}

// Works out the form's place on the screen. FormShown and ShowModal call it while placed_ is
// false, so a form shown again keeps its place. On a 1024 x 768 screen a centred form of 320 x 240
// lands at (352, 264).
void TForm::Place() {
  int sw = 0, sh = 0;
  plat::backend().screen_size(sw, sh);
  if (WindowState == wsMaximized) {
    screen_x_ = 0;
    screen_y_ = 0;
    // Changes the size alone. It has to happen before FormShown creates the window, which takes
    // its width and height from the form.
    SetBounds(left_, top_, sw, sh);
  } else if (Position == poDesigned || Position == poDefault || Position == poDefaultPosOnly) {
    screen_x_ = left_;
    screen_y_ = top_;
  } else {
    // The remaining positions, those named after the main or owner form included, centre on the
    // screen.
    screen_x_ = (sw - width_) / 2;
    screen_y_ = (sh - height_) / 2;
  }
  placed_ = true;
}

void TForm::SetVisible(bool v) {
  if (v) {
    Show();
  } else {
    Hide();
  }
}

// Shows a hidden form, or just activates one already visible. OnShow runs before the form counts
// as visible, so a Hide() from inside it finds visible_ false and can do no more than set
// show_cancelled_, which is tested afterwards.
void TForm::Show() {
  if (!visible_) {
    showing_ = true;
    show_cancelled_ = false;
    try {
      OnShow(this);
    } catch (...) {
      // Left set, it would make later Hide() calls record a cancellation although no showing is
      // under way.
      showing_ = false;
      throw;
    }
    showing_ = false;
    // A window that closes itself while it is being shown stays hidden.
    if (show_cancelled_) {
      show_cancelled_ = false;
      return;
    }
    // Set before ActivateForm, which ignores forms that are not visible.
    visible_ = true;
    Application->FormShown(this);
  }
  Application->ActivateForm(this);
}

// Clears visible_ before any handler runs, so a handler that calls Hide() again returns at once.
// OnDeactivate, fired from FormHidden, comes before OnHide.
void TForm::Hide() {
  if (showing_) show_cancelled_ = true;
  if (!visible_) return;
  visible_ = false;
  Application->FormHidden(this);
  OnHide(this);
}

// Closing the main form ends the program instead of hiding the window; the other forms are merely
// hidden and can be shown again.
void TForm::Close() {
  if (Application && this == Application->MainForm) {
    Application->Terminate();
    return;
  }
  Hide();
}

bool TForm::Active() const { return Application && Application->ActiveForm() == this; }

// Deletes the form from the message queue, so that a handler of the form may call this and still
// return into a living object. The queued call holds a plain pointer: the form must not be deleted
// by other means, or released twice, before it runs.
void TForm::Release() {
  Application->PostMessage([this] { delete this; });
}

// Returns the form's picture, painted anew when it is marked dirty or its size no longer matches.
// The reference is to the form's own buffer, which the next repaint replaces.
const Pixmap& TForm::Image() {
  if (dirty_ || image_.width != width_ || image_.height != height_) {
    image_ = Pixmap(width_, height_);
    // Cleared first: a control that resizes itself while painting asks again.
    dirty_ = false;
    PaintTo(image_, 0, 0, image_.bounds());
  }
  return image_;
}

// Repaints even when nothing is marked dirty. The picture is sent on only if the form is visible
// and has a backend window; otherwise it waits in image_.
void TForm::PaintNow() {
  dirty_ = true;
  Image();
  if (visible_ && created_in_backend_) plat::backend().present(id_, image_);
}

void TForm::PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) {
  TCanvas c(&target, ox, oy, clip);
  // Fills the background and nothing more.
  c.Brush.Color = Color();
  c.FillRect(ClientRect());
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
PRALO_REGISTER_CLASS(TTimer)

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // FireDueTimers finds timers through this list; the destructor takes the timer out again, which
  // is how a timer freed by another's handler is noticed.
  if (Application) Application->RegisterTimer(this);
  Restart();
}

TTimer::~TTimer() {
  if (Application) Application->UnregisterTimer(this);
}

// An interval of 0 or less stops the timer, even while Enabled is true.
bool TTimer::Running() const { return enabled_ && interval_ > 0; }

// Starts a full period from now, or stores -1 for a stopped timer. At time 5000 with an interval
// of 1000 the next tick is due at 6000.
void TTimer::Restart() {
  next_due_ = Running() ? plat::clock().now() + interval_ : -1;
}

void TTimer::SetEnabled(bool v) {
  // Setting the same value again does not put off the coming tick; SetInterval works alike.
  if (v == enabled_) return;
  enabled_ = v;
  Restart();
}

void TTimer::SetInterval(int v) {
  if (v == interval_) return;
  interval_ = v;
  Restart();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  // The first period counts from the end of loading, not from construction.
  Restart();
}

// ---- menus -------------------------------------------------------------------------------

const ClassInfo& TMenuItem::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TMenuItem";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TMenuItem>();
    i.props = {props::Str<TMenuItem>("Caption", [](TMenuItem* m) { return m->Caption; },
                                     [](TMenuItem* m, const std::string& s) { m->Caption = s; }),
               props::Bool<TMenuItem>("Enabled", [](TMenuItem* m) { return m->Enabled; },
                                      [](TMenuItem* m, bool v) { m->Enabled = v; }, true),
               props::Bool<TMenuItem>("Visible", [](TMenuItem* m) { return m->Visible; },
                                      [](TMenuItem* m, bool v) { m->Visible = v; }, true),
               props::EventProp<TMenuItem>("OnClick", &TMenuItem::OnClick)};
    return i;
  }();
  return info;
}
PRALO_REGISTER_CLASS(TMenuItem)

void TMenuItem::SetParentComponent(TComponent* parent) {
  // Items attach to a pop-up menu and to nothing else; another parent is ignored. The order of
  // attaching is the order of the lines in OpenPopup.
  if (auto* m = dynamic_cast<TPopupMenu*>(parent)) {
    Menu = m;
    m->Items.push_back(this);
  }
}

const ClassInfo& TPopupMenu::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TPopupMenu";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TPopupMenu>();
    i.props = {props::Bool<TPopupMenu>("AutoPopup", [](TPopupMenu* m) { return m->AutoPopup; },
                                       [](TPopupMenu* m, bool v) { m->AutoPopup = v; }, true)};
    return i;
  }();
  return info;
}
PRALO_REGISTER_CLASS(TPopupMenu)

void TPopupMenu::Popup(int x, int y) { Application->OpenPopup(this, x, y); }

namespace {

// One line of an open pop-up menu.
class TMenuLine : public TGraphicControl {
 public:
  TMenuLine(TComponent* owner, TMenuItem* item) : TGraphicControl(owner), item_(item) {}
  TMenuItem* Item() const { return item_; }
  bool hot = false;
  void MouseMove(TShiftState, int, int) override { SetHot(true); }

  // Keeps at most one line highlighted: a line that turns hot clears the flag of its siblings.
  // They are cleared directly, not through SetHot, with a single Invalidate() at the end.
  void SetHot(bool h) {
    if (h == hot) return;
    hot = h;
    if (auto* p = Parent()) {
      for (int i = 0; i < p->ControlCount(); ++i) {
        if (auto* other = dynamic_cast<TMenuLine*>(p->Controls(i)); other && other != this && h) {
          if (other->hot) {
            other->hot = false;
          }
        }
      }
    }
    Invalidate();
  }

 protected:
  void Paint() override {
    canvas_.Brush.Color = hot ? TColor(0x6A240A) : clBtnFace;
    canvas_.FillRect(ClientRect());
    canvas_.Font.Name = "MS Sans Serif";
    canvas_.Font.Height = -12;
    // A disabled item stays grey even under the pointer.
    canvas_.Font.Color = !item_->Enabled ? clGray : hot ? clWhite : clBlack;
    canvas_.Brush.Style = bsClear;
    Rect e = canvas_.TextExtent(item_->Caption);
    canvas_.TextOut(18, (height_ - e.height()) / 2, item_->Caption);
  }

 private:
  TMenuItem* item_;
};

class TMenuForm : public TForm {
 public:
  // As a toolkit window the menu stays out of stack_ and ActivateForm ignores it, so the game's
  // active form keeps that role while a menu is open.
  explicit TMenuForm(TComponent* owner) : TForm(owner) {
    FromDefinition = false;
    IsToolkitWindow = true;
    BorderStyle = bsNone;
  }
  void PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) override {
    TCanvas c(&target, ox, oy, clip);
    c.Brush.Color = clBtnFace;
    c.FillRect(ClientRect());
    // Two frames of one pixel each; the lines begin 3 pixels in, clear of both.
    Rect r = Frame3D(c, ClientRect(), clBtnFace, clBlack, 1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  }
};

}  // namespace

// ---- screen ---------------------------------------------------------------------------------

int TScreen::Width() const {
  int w, h;
  plat::backend().screen_size(w, h);
  return w;
}

int TScreen::Height() const {
  int w, h;
  plat::backend().screen_size(w, h);
  return h;
}

void TScreen::SetCursor(int number, const plat::CursorShape& shape) {
  static int next_id = 0;
  plat::CursorShape s = shape;
  // UpdateCursor compares shapes by system and id alone. A fresh id makes it notice that the same
  // number now stands for another picture.
  s.id = ++next_id;
  cursors_[number] = s;
  if (Application) Application->UpdateCursor();
}

// Returns false for a missing or undecodable resource. Decoding finishes before out is touched, so
// on failure it keeps its old contents. The id is left alone; SetCursor assigns one.
bool TScreen::LoadCursorResource(const std::string& name, plat::CursorShape& out) {
  auto bytes = plat::find_resource(name);
  if (bytes.empty()) return false;
  try {
    plat::MonoCursor c = plat::decode_cursor(bytes);
    out.system = plat::CursorShape::Custom;
    out.width = c.width;
    out.height = c.height;
    out.hot_x = c.hot_x;
    out.hot_y = c.hot_y;
    out.and_mask = std::move(c.and_mask);
    out.xor_mask = std::move(c.xor_mask);
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

// Positive numbers are looked up among the shapes bound by SetCursor, the others among the system
// cursors, with the arrow for unknown ones.
plat::CursorShape TScreen::CursorFor(int number) const {
  plat::CursorShape s;
  if (number > 0) {
    auto it = cursors_.find(number);
    if (it != cursors_.end()) return it->second;
    return s;  // an unbound number shows the standard arrow
  }
  switch (number) {
    case crAppStart: s.system = plat::CursorShape::AppStarting; break;
    case crHourGlass: s.system = plat::CursorShape::Wait; break;
    case crHandPoint: s.system = plat::CursorShape::Hand; break;
    case crIBeam: s.system = plat::CursorShape::IBeam; break;
    case crCross: s.system = plat::CursorShape::Cross; break;
    case crNo: s.system = plat::CursorShape::No; break;
    default: s.system = plat::CursorShape::Arrow; break;
  }
  return s;
}

// ---- application ------------------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
  // Done here, while the lists are still alive: the forms and timers it frees call back to take
  // themselves out.
  DestroyComponents();
}

// Takes the file name, cuts it at the first dot and lowers the ASCII letters after the first
// character: "C:\SPIELE\GAME.EXE" gives "Game". The first character is kept as it is.
std::string TApplication::DefaultTitle(const std::string& program_path) {
  size_t slash = program_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = char(name[i] - 'A' + 'a');
  }
  return name;
}

// Runs a handler and turns a std::exception into an error box; anything else thrown passes
// through. The box runs its own message loop, so Guard returns after the user has closed it.
void TApplication::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

void TApplication::ShowMainForm() {
  if (!MainForm) return;
  // Place() reads WindowState at the first showing, so it is set before Show().
  if (ShowMainFormMaximized) MainForm->WindowState = wsMaximized;
  Guard([this] { MainForm->Show(); });
}

void TApplication::Run() {
  ShowMainForm();
  while (!terminated_) HandleMessage();
}

// Handles one posted call or one input event and tells whether there was one. Fresh input is
// collected first, but posted calls go ahead of it.
bool TApplication::HandleOne() {
  std::vector<plat::InputEvent> evs;
  plat::backend().poll(evs);
  pending_input_.insert(pending_input_.end(), evs.begin(), evs.end());
  if (!posted_.empty()) {
    // Taken off the queue before it runs: the call may post more, or open a modal box whose loop
    // comes back here and would run it a second time.
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    Guard(fn);
    return true;
  }
  if (!pending_input_.empty()) {
    // Copied and removed first for the same reason.
    plat::InputEvent ev = pending_input_.front();
    pending_input_.pop_front();
    Guard([&] { Dispatch(ev); });
    return true;
  }
  return false;
}

// One turn of the loop. As long as messages are left it handles one and returns, so painting,
// pumps and timers wait until the queues are empty.
void TApplication::HandleMessage() {
  if (HandleOne()) return;
  PaintDirty();
  Millis now = plat::clock().now();
  plat::run_pumps(now);
  // After a timer has fired, the next turn handles and paints what it caused before there is any
  // waiting.
  if (FireDueTimers(now)) return;
  // A pump may have posted a call or ended the program; waiting now would leave that lying until
  // input or a timer came.
  if (HasPendingMessages() || terminated_) return;
  Millis until = NextTimerDue();
  Millis pump = plat::next_pump_due(now);
  // Takes the earlier of timer and pump, -1 meaning none: timer 500 and pump 200 give 200, and so
  // do timer -1 and pump 200. With neither, the wait has no limit.
  if (pump >= 0 && (until < 0 || pump < until)) until = pump;
  plat::backend().wait(until);
}

// Lets a long-running handler keep the program alive: handles what is queued, paints, gives the
// pumps and due timers one turn, then handles and paints what these caused. Unlike HandleMessage
// it does not wait for input.
void TApplication::ProcessMessages() {
  while (HandleOne()) {
  }
  PaintDirty();
  Millis now = plat::clock().now();
  plat::run_pumps(now);
  FireDueTimers(now);
  while (HandleOne()) {
  }
  PaintDirty();
}

void TApplication::PaintDirty() {
  auto paint = [](TForm* f) {
    if (f && f->Visible() && f->Dirty()) f->PaintNow();
  };
  // Loops over copies, because painting runs code that could change the lists.
  for (TForm* f : std::vector<TForm*>(stack_)) paint(f);
  for (TForm* f : std::vector<TForm*>(floating_)) paint(f);
  for (TForm* f : std::vector<TForm*>(modal_)) paint(f);
  paint(menu_window_);
}

void TApplication::RegisterTimer(TTimer* t) { timers_.push_back(t); }
void TApplication::UnregisterTimer(TTimer* t) { std::erase(timers_, t); }

Millis TApplication::NextTimerDue() const {
  Millis best = -1;
  for (TTimer* t : timers_) {
    if (t->Running() && t->next_due_ >= 0 && (best < 0 || t->next_due_ < best)) best = t->next_due_;
  }
  return best;
}

// Fires the timers due at now, earliest first, and tells whether any fired. They are collected
// beforehand because handlers may add, free or restart timers; timers due at the same time keep
// their order of registration.
bool TApplication::FireDueTimers(Millis now) {
  std::vector<TTimer*> due;
  for (TTimer* t : timers_) {
    if (t->Running() && t->next_due_ >= 0 && t->next_due_ <= now) due.push_back(t);
  }
  std::stable_sort(due.begin(), due.end(), [](TTimer* a, TTimer* b) { return a->next_due_ < b->next_due_; });
  bool fired = false;
  for (TTimer* t : due) {
    // A handler may have freed or stopped another timer.
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    // An earlier handler may have restarted this timer, which then is not due yet.
    if (!t->Running() || t->next_due_ < 0 || t->next_due_ > now) continue;
    // Counts from the planned time, so small delays do not add up. With interval 100 and due time
    // 1000, firing at 1030 plans 1100; firing at 1250 finds 1100 already past and plans 1350,
    // dropping the missed tick.
    Millis next = t->next_due_ + t->interval_;
    if (next <= now) next = now + t->interval_;  // late ticks are coalesced
    // Stored before the handler runs: a modal box opened there keeps timers going and would
    // otherwise fire this tick again, and a Restart() by the handler must not be overwritten.
    t->next_due_ = next;
    fired = true;
    Guard([t] { t->Timer(); });
  }
  return fired;
}

// ---- window stack --------------------------------------------------------------------------

void TApplication::ApplyStack() {
  // Lists the windows top first: menu, modal boxes, floating windows, forms. modal_ grows at its
  // end, so it is read backwards to put the newest box on top.
  std::vector<plat::WindowId> ids;
  if (menu_window_) ids.push_back(menu_window_->id_);
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) ids.push_back((*it)->id_);
  for (TForm* f : floating_) ids.push_back(f->id_);
  for (TForm* f : stack_) ids.push_back(f->id_);
  // The newest modal box has the focus, ahead of active_. active_ itself is not changed by a box,
  // so the focus returns to that form when the box closes.
  plat::WindowId active = !modal_.empty() ? modal_.back()->id_ : active_ ? active_->id_ : 0;
  plat::backend().apply_stack(ids, active);
}

// Puts a form on the screen and into the lists. The backend window is made at the first showing
// and kept through hiding, so later showings just make it visible again.
void TApplication::FormShown(TForm* f) {
  auto& be = plat::backend();
  if (!f->placed_) f->Place();
  if (!f->created_in_backend_) {
    plat::WindowSpec spec;
    spec.kind = f->Kind();
    spec.title = f == MainForm ? Title : f->Caption();
    spec.x = f->screen_x_;
    spec.y = f->screen_y_;
    spec.width = f->Width();
    spec.height = f->Height();
    spec.in_taskbar = f == MainForm;
    be.create_window(f->id_, spec);
    f->created_in_backend_ = true;
  }
  // Painted before the window appears, so that the picture is ready to be sent right after.
  f->Image();
  be.set_visible(f->id_, true);
  // After mapping: a picture sent to an unmapped window may be dropped.
  be.present(f->id_, f->image_);
  if (!f->IsToolkitWindow) {
    std::erase(stack_, f);
    stack_.insert(stack_.begin(), f);
  } else if (f != menu_window_ && std::find(modal_.begin(), modal_.end(), f) == modal_.end()) {
    // A film's own window floats above the game's windows without the focus.
    std::erase(floating_, f);
    floating_.insert(floating_.begin(), f);
  }
  ApplyStack();
  UpdateCursor();
}

// Brings a form to the front and makes it the active one. Calling it for the form already active
// still raises it but fires no events.
void TApplication::ActivateForm(TForm* f) {
  if (!f || !f->Visible() || f->IsToolkitWindow) return;
  std::erase(stack_, f);
  stack_.insert(stack_.begin(), f);
  TForm* old = active_;
  // Changed before the handlers run, so that both see the new state and a handler can activate yet
  // another form.
  active_ = f;
  ApplyStack();
  if (old == f) return;
  if (old) Guard([old] { old->OnDeactivate(old); });
  // The old window's handler may have moved the focus on.
  if (active_ == f) Guard([f] { f->OnActivate(f); });
}

// Takes a form off the screen and passes activation to the next one in the stack. Mouse capture
// and hover are dropped first, so that mouse events no longer reach controls of a hidden form.
void TApplication::FormHidden(TForm* f) {
  plat::backend().set_visible(f->id_, false);
  if (capture_form_ == f) {
    capture_ = nullptr;
    capture_form_ = nullptr;
  }
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
  if (f->IsToolkitWindow) {
    std::erase(floating_, f);
    ApplyStack();
    return;
  }
  std::erase(stack_, f);
  if (active_ == f) {
    // The form has already left stack_, so the front is the one that was right behind it.
    TForm* next = stack_.empty() ? nullptr : stack_.front();
    active_ = next;
    ApplyStack();
    Guard([f] { f->OnDeactivate(f); });
    // OnDeactivate may have activated or hidden forms; OnActivate fires only if next is still the
    // active one.
    if (next && active_ == next) Guard([next] { next->OnActivate(next); });
  } else {
    ApplyStack();
  }
  UpdateCursor();
}

// Drops the pointers to a dying form. Unlike FormHidden it fires no form events: it is called from
// ~TForm, when the derived part of the object is already gone. For the same reason the form that
// takes over as active gets no OnActivate.
void TApplication::FormDestroyed(TForm* f) {
  const bool shown = f->Visible();
  std::erase(stack_, f);
  std::erase(floating_, f);
  std::erase(modal_, f);
  if (active_ == f) active_ = stack_.empty() ? nullptr : stack_.front();
  if (MainForm == f) MainForm = nullptr;
  if (menu_window_ == f) {
    menu_window_ = nullptr;
    open_menu_ = nullptr;
  }
  if (capture_form_ == f) {
    capture_ = nullptr;
    capture_form_ = nullptr;
  }
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
  if (last_click_control_ && last_click_control_->ParentForm() == f) last_click_control_ = nullptr;
  if (shown && !(ComponentState & csDestroying)) ApplyStack();
}

void TApplication::ControlDestroyed(TControl* c) {
  // capture_form_ may stay set, as DispatchMouse uses it only while capture_ is not null.
  if (capture_ == c) capture_ = nullptr;
  if (hover_ == c) hover_ = nullptr;
  if (last_click_control_ == c) last_click_control_ = nullptr;
}

void TApplication::ControlHidden(TControl* c) {
  if (capture_ == c) capture_ = nullptr;
  if (hover_ == c) hover_ = nullptr;
}

// ---- input ------------------------------------------------------------------------------------

TForm* TApplication::FormAtScreen(int x, int y) const {
  // The search below follows the order of ApplyStack and has to be kept in step with it, or a
  // click would go to a window lying underneath. Right and bottom edges are exclusive.
  auto inside = [x, y](TForm* f) {
    return f && f->Visible() && x >= f->screen_x_ && y >= f->screen_y_ && x < f->screen_x_ + f->Width() &&
           y < f->screen_y_ + f->Height();
  };
  if (inside(menu_window_)) return menu_window_;
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if (inside(*it)) return *it;
  }
  for (TForm* f : floating_) {
    if (inside(f)) return f;
  }
  for (TForm* f : stack_) {
    if (inside(f)) return f;
  }
  return nullptr;
}

void TApplication::Dispatch(const plat::InputEvent& ev) {
  using plat::InputType;
  switch (ev.type) {
    case InputType::MouseMove:
    case InputType::MouseDown:
    case InputType::MouseUp:
      DispatchMouse(ev);
      break;
    case InputType::KeyDown: {
      // An open menu swallows the keys; Escape alone does something.
      if (menu_window_) {
        if (ev.key == plat::kKeyEscape) ClosePopup();
        break;
      }
      if (TForm* m = ModalForm()) {
        // Return and Space give result 1, like the OK button; Escape and the window's close button
        // give 2.
        if (ev.key == plat::kKeyReturn || ev.key == plat::kKeySpace) EndModal(m, 1);
        if (ev.key == plat::kKeyEscape) EndModal(m, 2);
        break;
      }
      if (ev.key == plat::kKeyF4 && ev.alt && active_) active_->Close();
      break;
    }
    case InputType::Close: {
      // While a modal box is open, close requests for other windows are ignored.
      if (TForm* m = ModalForm()) {
        if (m->id_ == ev.window) EndModal(m, 2);
        break;
      }
      // A copy, since Close() can take the form out of stack_.
      for (TForm* f : std::vector<TForm*>(stack_)) {
        if (f->id_ == ev.window) {
          f->Close();
          break;
        }
      }
      break;
    }
    case InputType::Expose: {
      for (TForm* f : stack_) {
        if (f->id_ == ev.window) f->InvalidateWindow();
      }
      break;
    }
    case InputType::Moved: {
      // The window manager moved a window; hit-testing follows it.
      auto follow = [&](TForm* f) {
        if (f && f->id_ == ev.window) {
          f->screen_x_ = ev.x;
          f->screen_y_ = ev.y;
        }
      };
      for (TForm* f : stack_) follow(f);
      for (TForm* f : modal_) follow(f);
      follow(menu_window_);
      break;
    }
    case InputType::Quit:
      if (MainForm) MainForm->Close();
      break;
  }
}

void TApplication::DispatchMouse(const plat::InputEvent& ev) {
  using plat::InputType;
  // Remembered so that UpdateCursor can find the control under the pointer when windows change
  // without a mouse event.
  pointer_x_ = ev.x;
  pointer_y_ = ev.y;
  const TMouseButton button = ev.button == 1 ? mbRight : ev.button == 2 ? mbMiddle : mbLeft;
  const TShiftState shift = ev.double_click ? ssDouble : 0;

  // Turns screen coordinates into the control's own. With the form at (100, 50) and the control at
  // (20, 30) in it, the screen point (130, 90) becomes (10, 10). For the form itself the inner
  // offset is zero.
  auto local = [&](TForm* f, TControl* c, int& lx, int& ly) {
    int ox, oy;
    c->WindowOrigin(ox, oy);
    if (c == f) ox = oy = 0;
    lx = ev.x - f->screen_x_ - ox;
    ly = ev.y - f->screen_y_ - oy;
  };

  // An open menu takes the mouse; a press elsewhere only closes it.
  if (menu_window_) {
    TForm* at = FormAtScreen(ev.x, ev.y);
    if (at != menu_window_) {
      if (ev.type == InputType::MouseDown) ClosePopup();
      UpdateCursor();
      return;
    }
    TControl* c = menu_window_->ControlAtPos(ev.x - at->screen_x_, ev.y - at->screen_y_);
    auto* line = dynamic_cast<TMenuLine*>(c);
    if (ev.type == InputType::MouseMove) {
      if (line) line->SetHot(true);
    } else if (ev.type == InputType::MouseUp && line && line->Item()->Enabled) {
      // Fetched before ClosePopup(), which deletes the menu window together with its lines; the
      // item belongs to the menu and lives on. The menu is closed before Click(), so the handler
      // may open a box or another menu.
      TMenuItem* item = line->Item();
      ClosePopup();
      item->Click();
    }
    UpdateCursor();
    return;
  }

  // The control that took the press gets the moves and the release even when the pointer has left
  // it or its form. Releasing any button ends the capture, and further presses meanwhile are
  // dropped.
  if (capture_) {
    TControl* c = capture_;
    TForm* f = capture_form_;
    int lx, ly;
    local(f, c, lx, ly);
    if (ev.type == InputType::MouseMove) {
      hover_ = c;
      c->MouseMove(shift, lx, ly);
    } else if (ev.type == InputType::MouseUp) {
      // Cleared before the handlers run, because one that opens a modal box would otherwise have
      // the box's mouse events sent to this control.
      capture_ = nullptr;
      capture_form_ = nullptr;
      c->MouseUp(button, shift, lx, ly);
      // A click needs the left button to be released inside the control; pressing, dragging off
      // and letting go does nothing.
      if (button == mbLeft && (c->ControlStyle & csClickEvents) && c->ClientRect().contains(lx, ly) &&
          c->Visible()) {
        c->Click();
      }
      if (button == mbRight && f && f->PopupMenu && f->PopupMenu->AutoPopup && !ModalForm()) {
        f->PopupMenu->Popup(ev.x, ev.y);
      }
    }
    UpdateCursor();
    return;
  }

  TForm* f = FormAtScreen(ev.x, ev.y);
  if (!f) {
    hover_ = nullptr;
    UpdateCursor();
    return;
  }
  // While a modal box is open, the game's windows take no input.
  if (TForm* m = ModalForm(); m && f != m) {
    hover_ = nullptr;
    UpdateCursor();
    return;
  }
  // Used without a null test: where no child is hit the form itself has to come back, a case that
  // local() allows for.
  TControl* c = f->ControlAtPos(ev.x - f->screen_x_, ev.y - f->screen_y_);
  int lx, ly;
  local(f, c, lx, ly);
  switch (ev.type) {
    case InputType::MouseMove:
      hover_ = c;
      c->MouseMove(shift, lx, ly);
      break;
    case InputType::MouseDown:
      // Activation comes first, so the form's OnActivate has run by the time the control sees the
      // press.
      if (!ModalForm() && f != active_ && !f->IsToolkitWindow) ActivateForm(f);
      // A double click is reported in addition to the press and ahead of it.
      if (ev.double_click && button == mbLeft && (c->ControlStyle & csDblClicks)) {
        c->DblClick();
        c->MouseDown(button, shift, lx, ly);
      } else {
        c->MouseDown(button, shift, lx, ly);
      }
      if (c->ControlStyle & csCaptureMouse) {
        capture_ = c;
        capture_form_ = f;
      }
      break;
    case InputType::MouseUp:
      c->MouseUp(button, shift, lx, ly);
      // A form's menu opens on the release of the right button, and not while a modal box is up.
      if (button == mbRight && f->PopupMenu && f->PopupMenu->AutoPopup && !ModalForm()) {
        f->PopupMenu->Popup(ev.x, ev.y);
      }
      break;
    default:
      break;
  }
  UpdateCursor();
}

// Picks the control that decides the cursor: the capturing one, else the hovered one, else
// whatever lies under the last known pointer position. Under a modal box, controls of other forms
// do not count.
void TApplication::UpdateCursor() {
  TControl* c = capture_ ? capture_ : hover_;
  if (!c && pointer_x_ >= 0) {
    TForm* f = FormAtScreen(pointer_x_, pointer_y_);
    if (f && (!ModalForm() || f == ModalForm())) c = f->ControlAtPos(pointer_x_ - f->screen_x_, pointer_y_ - f->screen_y_);
  }
  if (c && ModalForm() && c->ParentForm() != ModalForm()) c = nullptr;
  TCursor number = crDefault;
  // Climbs from the control to its parents until one names a cursor; if none does, the arrow is
  // used.
  for (TControl* p = c; p && number == crDefault; p = p->Parent()) number = p->Cursor;
  plat::CursorShape shape = Screen ? Screen->CursorFor(number == crDefault ? crArrow : number) : plat::CursorShape{};
  // The backend is called on a change only, so this may be called after every mouse event.
  if (!(shape == cursor_)) {
    cursor_ = shape;
    plat::backend().set_cursor(shape);
  }
}

// ---- menus ----------------------------------------------------------------------------------------

void TApplication::OpenPopup(TPopupMenu* menu, int x, int y) {
  // One menu at a time: an open one is deleted first.
  ClosePopup();
  auto* f = new TMenuForm(nullptr);
  int width = 60, top = 3;
  TCanvas measure;
  measure.Font.Name = "MS Sans Serif";
  measure.Font.Height = -12;
  for (TMenuItem* item : menu->Items) {
    if (!item->Visible) continue;
    // TMenuLine draws its text 18 pixels in, so the 48 leaves room on both sides. A caption of 80
    // pixels asks for a width of 128; short ones get at least 60.
    width = std::max(width, measure.TextExtent(item->Caption).width() + 48);
  }
  for (TMenuItem* item : menu->Items) {
    if (!item->Visible) continue;
    auto* line = new TMenuLine(f, item);
    line->SetParent(f);
    // Lines are 19 high and 3 pixels from the border: three visible items end at 60 and make the
    // window 63 high.
    line->SetBounds(3, top, width - 6, 19);
    top += 19;
  }
  f->SetBounds(0, 0, width, top + 3);
  int sw, sh;
  plat::backend().screen_size(sw, sh);
  // Moves the menu back onto the screen: at x = 1000 on a 1024 wide screen, a width of 128 gives
  // 896. The outer max comes last, so a menu wider than the screen starts at 0 and its left side
  // can be seen.
  f->screen_x_ = std::max(0, std::min(x, sw - f->Width()));
  f->screen_y_ = std::max(0, std::min(y, sh - f->Height()));
  f->placed_ = true;
  menu_window_ = f;
  open_menu_ = menu;
  // Set directly rather than through Show(), so there is no OnShow and no activation. PaintNow()
  // needs both this flag and created_in_backend_ before it sends a picture.
  f->visible_ = true;
  plat::WindowSpec spec;
  spec.kind = plat::WindowKind::PopupMenu;
  spec.x = f->screen_x_;
  spec.y = f->screen_y_;
  spec.width = f->Width();
  spec.height = f->Height();
  plat::backend().create_window(f->id_, spec);
  f->created_in_backend_ = true;
  f->PaintNow();
  plat::backend().set_visible(f->id_, true);
  ApplyStack();
  UpdateCursor();
}

// Deletes the menu window; without one it does nothing. The pointers are cleared before the
// delete, so that code running during it no longer finds the menu.
void TApplication::ClosePopup() {
  if (!menu_window_) return;
  TForm* f = menu_window_;
  menu_window_ = nullptr;
  open_menu_ = nullptr;
  // Has to precede the delete, as it asks the hovered line for its form.
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
  delete f;
  ApplyStack();
}

// ---- modal boxes and the error report ----------------------------------------------------------

namespace {

class TMessageForm : public TForm {
 public:
  // Breaks the text into lines, then derives the box's size and the place of text and button from
  // them. As a toolkit window it stays out of the game's form stack; ShowModal manages it in
  // modal_.
  TMessageForm(const std::string& caption, const std::string& text, bool error_icon) : TForm(nullptr) {
    FromDefinition = false;
    IsToolkitWindow = true;
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    SetCaption(caption);
    text_ = text;
    icon_ = error_icon;
    TCanvas m;
    m.Font.Name = "MS Sans Serif";
    m.Font.Height = -12;
    // Lines as given, wrapped at words beyond 420 pixels.
    std::string line;
    auto flush = [&] {
      lines_.push_back(line);
      line.clear();
    };
    std::string word;
    auto add_word = [&] {
      // A word joins the line if both fit into 420 pixels, otherwise it starts the next one. A
      // single word wider than that is not split and gets a line of its own.
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && m.TextExtent(candidate).width() > 420) {
        flush();
        line = word;
      } else {
        line = candidate;
      }
      word.clear();
    };
    for (char ch : text) {
      // Two line breaks in a row leave an empty line. Two blanks in a row add an empty word, which
      // keeps the wider gap.
      if (ch == '\n') {
        add_word();
        flush();
      } else if (ch == ' ') {
        add_word();
      } else {
        word += ch;
      }
    }
    add_word();
    flush();
    line_height_ = std::max(15, m.TextExtent("Ag").height());
    int text_w = 0;
    for (const auto& l : lines_) text_w = std::max(text_w, m.TextExtent(l).width());
    int text_x = icon_ ? 64 : 16;
    // Worked through for one line, 100 wide and 15 high, with the icon: 64 + 100 + 24 is 188,
    // raised to 200; the body is the icon's 32, so the height is 20 + 32 + 20 + 25 + 12 = 109. The
    // text starts at y = 28, centred on the icon, and the button sits at (62, 72).
    int w = std::max(text_x + text_w + 24, 200);
    int text_h = int(lines_.size()) * line_height_;
    int body = std::max(text_h, icon_ ? 32 : 0);
    int h = 20 + body + 20 + 25 + 12;
    SetBounds(0, 0, w, h);
    text_x_ = text_x;
    text_y_ = 20 + (body - text_h) / 2;
    // Owned by the form and freed with it.
    auto* ok = new TButton(this);
    ok->Name = "OK";
    ok->Caption = "OK";
    ok->Font.Name = "MS Sans Serif";
    ok->Font.Height = -12;
    ok->ModalResult = 1;
    ok->Default = true;
    ok->SetParent(this);
    ok->SetBounds((w - 75) / 2, h - 25 - 12, 75, 25);
  }

 protected:
  void PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) override {
    TCanvas c(&target, ox, oy, clip);
    c.Brush.Color = clBtnFace;
    c.FillRect(ClientRect());
    // The icon is drawn straight into the target and needs ox and oy added; the canvas calls take
    // coordinates within the form.
    if (icon_) DrawErrorIcon(target, ox + 20, oy + 20, clip);
    c.Font.Name = "MS Sans Serif";
    c.Font.Height = -12;
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    int y = text_y_;
    for (const auto& l : lines_) {
      c.TextOut(text_x_, y, l);
      y += line_height_;
    }
  }

 private:
  // A red disc with a white cross, anti-aliased, 32 x 32.
  static void DrawErrorIcon(Pixmap& t, int x0, int y0, const Rect& clip) {
    // 15.5 is the middle of the pixel numbers 0 to 31.
    const double cx = 15.5, cy = 15.5, r = 15.0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        int px = x0 + x, py = y0 + y;
        // Both tests are needed, as Pixmap::at() checks no bounds.
        if (!clip.contains(px, py) || !t.contains(px, py)) continue;
        double d = std::hypot(x - cx, y - cy);
        // The share of the pixel that the disc covers: 1 up to a distance of 14.5, one half at 15,
        // 0 from 15.5 on. This gives the rim its soft edge.
        double cover = std::clamp(r + 0.5 - d, 0.0, 1.0);
        if (cover <= 0) continue;
        // The cross: distance to either diagonal.
        double u = std::abs((x - cx) - (y - cy)) / std::sqrt(2.0);
        double v = std::abs((x - cx) + (y - cy)) / std::sqrt(2.0);
        // The larger of u and v, how far the pixel lies along an arm; it ends the arms 8 pixels
        // from the centre.
        double along = std::max(std::abs((x - cx) + (y - cy)), std::abs((x - cx) - (y - cy))) / std::sqrt(2.0);
        // Full white within 1.5 pixels of a diagonal, fading to nothing at 2.5.
        double cross = (along < 8.0) ? std::clamp(2.5 - std::min(u, v), 0.0, 1.0) : 0.0;
        double rr = 200 + (255 - 200) * cross, gg = 30 + (255 - 30) * cross, bb = 30 + (255 - 30) * cross;
        plat::Pixel under = t.at(px, py);
        // Blends with what is already there; the 0.5 rounds to the nearest whole number.
        auto mix = [cover](double a, int b) { return int(a * cover + b * (1 - cover) + 0.5); };
        t.at(px, py) = plat::rgb(mix(rr, plat::red(under)), mix(gg, plat::green(under)), mix(bb, plat::blue(under)));
      }
    }
  }

  std::string text_;
  std::vector<std::string> lines_;
  bool icon_ = true;
  int line_height_ = 15;
  int text_x_ = 64, text_y_ = 20;
};

}  // namespace

// Shows a form and runs a nested message loop until EndModal gives it a result, which is returned;
// 0 means the program was ended meanwhile. The form must stay alive for the whole call and is not
// freed here: it is hidden, and its owner deletes it.
int TApplication::ShowModal(TForm* f) {
  // A press begun before the box opened would otherwise keep drawing the mouse to its own control.
  CancelCapture();
  ClosePopup();
  if (!f->placed_) f->Place();
  // Entered before FormShown(), which would take a toolkit window missing from this list for a
  // floating one.
  modal_.push_back(f);
  // 0 stands for "still open", so a result has to be another number to close the box.
  modal_results_[f] = 0;
  f->visible_ = true;
  FormShown(f);
  while (modal_results_[f] == 0 && !terminated_) HandleMessage();
  int result = modal_results_[f];
  modal_results_.erase(f);
  // Removed before ApplyStack(), so that the focus goes back to the box beneath or to the active
  // form.
  std::erase(modal_, f);
  f->visible_ = false;
  plat::backend().set_visible(f->id_, false);
  ApplyStack();
  UpdateCursor();
  return result;
}

// Just records the result; ShowModal sees it once the current handler has returned. With nested
// boxes an outer one has to wait until the inner loop ends. A form that is not being shown modally
// is ignored.
void TApplication::EndModal(TForm* f, int result) {
  auto it = modal_results_.find(f);
  if (it != modal_results_.end()) it->second = result;
}

void TApplication::ShowException(const std::exception& e) {
  std::string msg = e.what();
  // Adds a full stop after letters and digits, which sort above '.', but not after '.' or '!'. The
  // cast makes the bytes of a closing umlaut count as above it too, where char is signed.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  const auto* ex = dynamic_cast<const Exception*>(&e);
  // Recorded before the box opens, so the report exists while the box is still up. Exceptions from
  // outside the toolkit's own classes are listed as "Exception".
  Reports.push_back(ErrorReport{Title, msg, ex ? ex->ClassName() : "Exception"});
  auto* box = new TMessageForm(Title, msg, true);
  ShowModal(box);
  delete box;
}

// May be called again: an existing Application and Screen are kept, while the title is set anew.
// Application is made first, since forms take their ids from it and timers register with it.
void InitToolkit(const std::string& program_path) {
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
  RegisterStandardControls();
  for (const ClassInfo* c : {&TTimer::StaticClass(), &TMenuItem::StaticClass(), &TPopupMenu::StaticClass()}) {
    RegisterClassInfo(c);
  }
  Application->Title = TApplication::DefaultTitle(program_path);
}

void DoneToolkit() {
  // The pointer is cleared after the delete, because forms and timers freed along with the
  // application still reach it through this global.
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  plat::text::shutdown();
}

// Shows a box outside of any error handling (the last-resort report).
void ShowMessageBox(const std::string& caption, const std::string& text) {
  auto* box = new TMessageForm(caption, text, true);
  // The empty class name tells this entry from those of ShowException. Application must exist by
  // now.
  Application->Reports.push_back(ErrorReport{caption, text, ""});
  Application->ShowModal(box);
  delete box;
}
