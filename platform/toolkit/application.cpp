#include "platform/toolkit/forms.h"

#include <algorithm>

#include "platform/core/resources.h"
#include "platform/toolkit/cursor_file.h"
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

bool TApplication::HandleOne() {
  std::vector<plat::InputEvent> evs;
  plat::backend().poll(evs);
  pending_input_.insert(pending_input_.end(), evs.begin(), evs.end());
  if (!posted_.empty()) {
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    Guard(fn);
    return true;
  }
  if (!pending_input_.empty()) {
    plat::InputEvent ev = pending_input_.front();
    pending_input_.pop_front();
    Guard([&] { Dispatch(ev); });
    return true;
  }
  return false;
}

void TApplication::HandleMessage() {
  if (HandleOne()) return;
  PaintDirty();
  Millis now = plat::clock().now();
  plat::run_pumps(now);
  if (FireDueTimers(now)) return;
  if (HasPendingMessages() || terminated_) return;
  Millis until = NextTimerDue();
  Millis pump = plat::next_pump_due(now);
  if (pump >= 0 && (until < 0 || pump < until)) until = pump;
  plat::backend().wait(until);
}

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

void TApplication::AdvanceMedia() {
  plat::run_pumps(plat::clock().now());
  PaintDirty();
}

void TApplication::PaintDirty() {
  auto paint = [](TForm* f) {
    if (f && f->Visible() && f->Dirty()) f->PaintNow();
  };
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
  RegisterStandardControls();
  for (const ClassInfo* c : {&TTimer::StaticClass(), &TMenuItem::StaticClass(), &TPopupMenu::StaticClass(),
                             &TMediaPlayer::StaticClass()}) {
    RegisterClassInfo(c);
  }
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

