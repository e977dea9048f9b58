#include "platform/toolkit/application.h"

#include <algorithm>

#include "platform/core/resources.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/class_table.h"
#include "platform/toolkit/cursor_file.h"
#include "platform/toolkit/extctrls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/MPlayer.h"
#include "platform/toolkit/text.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- application ------------------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
  // The popup menu has no owner: a quit while it is open would leave it behind.
  ClosePopup();
  DestroyComponents();
}

std::string TApplication::DefaultTitle(const std::string& program_path) {
  size_t slash = program_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = char(name[i] - 'A' + 'a');
  }
  return name;
}

void TApplication::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

void TApplication::ShowMainForm() {
  if (!MainForm) return;
  if (ShowMainFormMaximized) MainForm->WindowState = wsMaximized;
  Guard([this] { MainForm->Show(); });
}

void TApplication::Run() {
  ShowMainForm();
  while (!terminated_) HandleMessage();
}

void TApplication::PollInput() {
  if (!pending_input_.empty()) return;
  std::vector<plat::InputEvent> evs;
  plat::backend().poll(evs);
  pending_input_.insert(pending_input_.end(), evs.begin(), evs.end());
}

bool TApplication::HandleOne() {
  PollInput();
  if (!posted_.empty()) {
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    Guard(fn);
    return true;
  }
  if (!pending_input_.empty()) {
    plat::InputEvent ev = pending_input_.front();
    pending_input_.pop_front();
    paint_ahead_.Hold(plat::clock().now());
    Guard([&] { Dispatch(ev); });
    return true;
  }
  return false;
}

void TApplication::HandleAll() {
  while (HandleOne()) {
  }
}

void TApplication::Turn(TurnKind kind) {
  if (kind == TurnKind::Wait && HandleOne()) return;
  if (kind == TurnKind::Drain) HandleAll();
  if (kind != TurnKind::Media) PaintDirty();
  Millis now = plat::clock().now();
  plat::run_pumps(now);
  if (kind == TurnKind::Media) {
    PaintDirty();
    return;
  }
  const bool fired = FireDueTimers(now);
  if (kind == TurnKind::Drain) {
    HandleAll();
    PaintDirty();
    if (paint_ahead_.GetMode() == TPaintAhead::Mode::EveryIdleTurn) paint_ahead_.Idle(now, -1);
    return;
  }
  if (fired) {
    // What the ticks changed is drawn in this same turn, so a tick costs one turn.
    PaintDirty();
    now = plat::clock().now();
  }
  if (!HasPendingMessages() && !terminated_) Rest(now);
}

// Idle work while it fits before the next deadline; else a wait for it.
void TApplication::Rest(Millis now) {
  Millis until = NextTimerDue();
  const Millis pump = plat::next_pump_due(now);
  if (pump >= 0 && (until < 0 || pump < until)) until = pump;
  // After idle work, input that came meanwhile goes first.
  if (paint_ahead_.Idle(now, until)) return;
  const Millis resume = paint_ahead_.ResumeAt(now);
  if (resume >= 0 && (until < 0 || resume < until)) until = resume;
  plat::backend().wait(until);
}

bool TApplication::HoldUp(TForm* f, Millis until, const std::function<bool()>& done) {
  using plat::InputType;
  // The splash's own windows: f and the film's beside it (a key from no window counts too).
  auto ours = [&](plat::WindowId id) {
    TForm* w = id ? ShownById(id) : f;
    return w && (w == f || w->IsToolkitWindow);
  };
  while (!terminated_ && f->Visible()) {
    // Straight from the backend: what waits for the loop stays waiting.
    std::vector<plat::InputEvent> evs;
    plat::backend().poll(evs);
    pending_input_.insert(pending_input_.end(), evs.begin(), evs.end());
    for (auto it = pending_input_.begin(); it != pending_input_.end();) {
      const plat::InputEvent ev = *it;
      switch (ev.type) {
        case InputType::MouseDown:
          if (TForm* at = windows_.At(ev.x, ev.y); at && ours(at->WindowId())) {
            pending_input_.erase(it);
            mouse_.DropNextRelease();
            return true;
          }
          break;
        case InputType::KeyDown:
          if (ours(ev.window)) {
            if (!QuitKey(ev)) pending_input_.erase(it);
            return true;
          }
          break;
        case InputType::Quit:
          return false;
        case InputType::Expose:
        case InputType::Moved:
          // Only the window system's own news: no handler runs for them.
          it = pending_input_.erase(it);
          Dispatch(ev);
          continue;
        default:
          break;
      }
      ++it;
    }
    AdvanceMedia();
    const Millis now = plat::clock().now();
    if (now >= until || (done && done())) return false;
    Millis next = until;
    if (Millis pump = plat::next_pump_due(now); pump >= 0 && pump < next) next = pump;
    plat::backend().wait(next);
  }
  return false;
}

void TApplication::PaintDirty() {
  windows_.ForEachShown([](TForm* f) {
    if (f->Visible() && f->Dirty()) f->PaintNow();
  });
}

// ---- windows coming and going -----------------------------------------------------------------

plat::WindowSetup TApplication::SetupOf(TForm* f, int x, int y) const {
  plat::WindowSetup setup;
  setup.kind = f->Kind();
  setup.title = f == MainForm ? Title : f->Caption();
  setup.x = x;
  setup.y = y;
  setup.width = f->Width();
  setup.height = f->Height();
  // One entry for the whole game, the main window's; an error report before
  // that is shown (start-up's) has its own, or a player who switched away
  // would find it only by Alt+Tab.
  setup.in_taskbar = f == MainForm || (windows_.IsModal(f) && !(MainForm && MainForm->Visible()));
  setup.closable = f->HasSystemMenu();
  // A frame of our own makes the window that much larger; its client area stays at (x, y).
  if (f->Kind() != plat::WindowKind::Borderless && plat::backend().frames_needed()) {
    const plat::toolkit::FrameInsets in = plat::toolkit::FrameOf(f->Kind());
    setup.x -= in.left;
    setup.y -= in.top;
    setup.width += in.left + in.right;
    setup.height += in.top + in.bottom;
  }
  return setup;
}

void TApplication::MakeInBackend(TForm* f, const plat::WindowSetup& setup) {
  plat::backend().create_window(f->id_, setup);
  f->created_in_backend_ = true;
  f->framed_ = setup.kind != plat::WindowKind::Borderless && setup.kind != plat::WindowKind::PopupMenu &&
               plat::backend().frames_needed();
  f->frame_active_ = false;
  f->painted_look_ = {};
  f->framed_image_ = Pixmap();
}

void TApplication::RemakeWindows(int old_w, int old_h) {
  ClosePopup();
  mouse_.CancelCapture();
  int sw = 0, sh = 0;
  plat::backend().screen_size(sw, sh);
  // Each window keeps its distance from the screen's centre, so centred ones stay centred.
  const int dx = (sw - old_w) / 2, dy = (sh - old_h) / 2;
  for (TForm* f : TForm::Alive()) {
    f->created_in_backend_ = false;
    f->created_ahead_ = false;
    f->framed_ = false;
    if (!f->placed_) continue;
    if (f->WindowState == wsMaximized) {
      f->Place();
    } else {
      f->screen_x_ += dx;
      f->screen_y_ += dy;
    }
  }
  // Bottom up, each shown again as it was.
  std::vector<TForm*> shown = windows_.Shown();
  std::reverse(shown.begin(), shown.end());
  auto& be = plat::backend();
  TForm* active = windows_.Active();
  for (TForm* f : shown) {
    MakeInBackend(f, SetupOf(f, f->screen_x_, f->screen_y_));
    if (f->Kind() == plat::WindowKind::Dialog && windows_.IsModal(f)) be.set_owner(f->id_, active ? active->id_ : 0);
    be.set_visible(f->id_, true);
    f->Image();
    f->Present(true);
  }
  windows_.Apply();
  mouse_.UpdateCursor();
}

bool TApplication::CreateAhead(TForm* f) {
  if (f->created_in_backend_ || f->placed_ || f->Kind() != plat::WindowKind::Borderless || f->WindowState == wsMaximized)
    return false;
  int x = 0, y = 0;
  f->PlaceAt(x, y);
  f->ahead_setup_ = SetupOf(f, x, y);
  MakeInBackend(f, f->ahead_setup_);
  f->created_ahead_ = true;
  return true;
}

void TApplication::FormShown(TForm* f) {
  paint_ahead_.Unsettle();
  auto& be = plat::backend();
  if (!f->placed_) f->Place();
  const plat::WindowSetup setup = SetupOf(f, f->screen_x_, f->screen_y_);
  // Made ahead for another place, size or title than it shows with now: made again.
  if (f->created_ahead_ && !(f->ahead_setup_ == setup)) {
    be.destroy_window(f->id_);
    f->created_in_backend_ = false;
  }
  f->created_ahead_ = false;
  if (!f->created_in_backend_) MakeInBackend(f, setup);
  f->Image();
  // A dialog belongs to the window it speaks for, a film's own window to the
  // one it plays for, which a window manager then keeps it above.
  TForm* active = windows_.Active();
  // A box in the task bar stands alone: a desktop lists no window that belongs to another.
  if (f->Kind() == plat::WindowKind::Dialog || (f->IsToolkitWindow && !windows_.IsModal(f) && f != windows_.Menu()))
    be.set_owner(f->id_, active && active != f && !setup.in_taskbar ? active->id_ : 0);
  be.set_visible(f->id_, true);
  // After mapping: a picture sent to an unmapped window may be dropped.
  f->Present(true);
  if (!f->IsToolkitWindow) {
    windows_.Raise(f);
  } else if (f != windows_.Menu() && !windows_.IsModal(f)) {
    // A film's own window floats above the program's windows without the focus.
    windows_.Float(f);
  }
  windows_.Apply();
  mouse_.UpdateCursor();
}

void TApplication::ActivateForm(TForm* f, bool by_press) {
  if (!f || !f->Visible() || f->IsToolkitWindow) return;
  windows_.Raise(f);
  TForm* old = windows_.Active();
  windows_.SetActive(f, by_press);
  windows_.Apply();
  if (old == f) return;
  if (old) Guard([old] { old->OnDeactivate(old); });
  // The old window's handler may have moved the focus on.
  if (windows_.Active() == f) Guard([f] { f->OnActivate(f); });
}

void TApplication::FormHidden(TForm* f) {
  paint_ahead_.Unsettle();
  plat::backend().set_visible(f->id_, false);
  mouse_.FormGone(f);
  windows_.Hidden(f);
  if (f->IsToolkitWindow) {
    windows_.Apply();
    return;
  }
  if (windows_.Active() == f) {
    TForm* next = windows_.Game().empty() ? nullptr : windows_.Game().front();
    windows_.SetActive(next);
    windows_.Apply();
    // The room beneath shows at once from its kept picture, not a round trip
    // later at the window system's exposure.
    if (next && next->Composed()) next->PresentAgain();
    Guard([f] { f->OnDeactivate(f); });
    if (next && windows_.Active() == next) Guard([next] { next->OnActivate(next); });
  } else {
    windows_.Apply();
  }
  mouse_.UpdateCursor();
}

void TApplication::FormDestroyed(TForm* f) {
  paint_ahead_.Forget(f);
  const bool shown = f->Visible();
  if (windows_.Menu() == f) open_menu_ = nullptr;
  windows_.Remove(f);
  if (windows_.Active() == f) windows_.SetActive(windows_.Game().empty() ? nullptr : windows_.Game().front());
  if (MainForm == f) MainForm = nullptr;
  mouse_.FormGone(f);
  if (shown && !(ComponentState & csDestroying)) windows_.Apply();
}

// ---- timers ------------------------------------------------------------------------------------

void TApplication::RegisterTimer(TTimer* t) { timers_.push_back(t); }
void TApplication::UnregisterTimer(TTimer* t) { std::erase(timers_, t); }

Millis TApplication::NextTimerDue() const {
  Millis best = -1;
  for (TTimer* t : timers_) {
    if (t->Running() && t->next_due_ >= 0 && (best < 0 || t->next_due_ < best)) best = t->next_due_;
  }
  return best;
}

bool TApplication::FireDueTimers(Millis now) {
  std::vector<TTimer*> due;
  for (TTimer* t : timers_) {
    if (t->Running() && t->next_due_ >= 0 && t->next_due_ <= now) due.push_back(t);
  }
  // The sort takes a buffer from the heap; a room's one tick needs none.
  if (due.size() > 1) {
    std::stable_sort(due.begin(), due.end(), [](TTimer* a, TTimer* b) { return a->next_due_ < b->next_due_; });
  }
  bool fired = false;
  for (TTimer* t : due) {
    // A handler may have freed or stopped another timer.
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    if (!t->Running() || t->next_due_ < 0 || t->next_due_ > now) continue;
    Millis next = t->next_due_ + t->interval_;
    if (next <= now) next = now + t->interval_;  // late ticks are coalesced
    t->next_due_ = next;
    fired = true;
    Guard([t] { t->Timer(); });
  }
  return fired;
}

void InitToolkit(const std::string& program_path) {
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
  // Definitions may name these classes once the toolkit is up.
#define PRALO_REGISTER(cls, header) RegisterClassInfo(&cls::StaticClass());
  PRALO_TOOLKIT_CLASSES(PRALO_REGISTER)
#undef PRALO_REGISTER
  Application->Title = TApplication::DefaultTitle(program_path);
  // The program's icon, for the task bar and window list.
  if (auto bytes = plat::find_resource("MAINICON"); !bytes.empty()) {
    try {
      plat::backend().set_icon(plat::decode_icon(bytes));
    } catch (const std::exception&) {
    }
  }
}

void DoneToolkit() {
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  plat::text::shutdown();
}

