#include "platform/toolkit/forms.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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

void TApplication::PollInput() {
  std::vector<plat::InputEvent> evs;
  plat::backend().poll(evs);
  pending_input_.insert(pending_input_.end(), evs.begin(), evs.end());
}

bool TApplication::HandleQueued() {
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

bool TApplication::HandleOne() {
  PollInput();
  return HandleQueued();
}

void TApplication::HandleMessage() {
  // The backend is asked once a wake: what came in since is seen by the wait.
  if (!polled_since_wait_) {
    PollInput();
    polled_since_wait_ = true;
  }
  if (HandleQueued()) return;
  PaintDirty();
  Millis now = plat::clock().now();
  plat::run_pumps(now);
  if (FireDueTimers(now)) {
    // What the ticks changed is drawn in this same turn, so a tick costs one turn.
    PaintDirty();
    now = plat::clock().now();
  }
  if (HasPendingMessages() || terminated_) return;
  Millis until = NextTimerDue();
  Millis pump = plat::next_pump_due(now);
  if (pump >= 0 && (until < 0 || pump < until)) until = pump;
  if (IdleWork(now, until)) {
    // Input that came meanwhile goes first; the next turn asks for it.
    polled_since_wait_ = false;
    return;
  }
  plat::backend().wait(until);
  polled_since_wait_ = false;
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
  if (prefetch_ == Prefetch::EveryIdleTurn) IdleWork(now, -1);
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

// ---- painting ahead while idle ------------------------------------------------------------

bool TApplication::IdleWork(Millis now, Millis deadline) {
  switch (prefetch_) {
    case Prefetch::Off:
      return false;
    case Prefetch::EveryIdleTurn:
      while (PrefetchStep()) {
      }
      return false;
    case Prefetch::WhenIdle:
      break;
  }
  // A step runs only where it ends before the next timer or pump is due. The
  // guess shrinks while no step fits, so one slow step cannot stop it for good.
  if (deadline >= 0 && double(deadline - now) < prefetch_step_ms_) {
    prefetch_step_ms_ = std::max(1.0, prefetch_step_ms_ * 0.9);
    return false;
  }
  return PrefetchStep();
}

namespace {

size_t ForgettablePictureBytes(TForm* f) {
  size_t bytes = 0;
  f->ForEachPicture([&](TBitmap& b) { bytes += b.ForgettableBytes(); });
  return bytes;
}

void ForgetPictures(TForm* f) {
  f->ForEachPicture([](TBitmap& b) { b.Forget(); });
}

// Freed pictures are reused by the allocator but stay with the process; the
// memory bound means them given back to the system.
void GiveBackMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

bool TApplication::PrefetchStep() {
  TForm* anchor = active_ ? active_ : MainForm;
  if (!anchor || !anchor->Visible()) return false;
  // A window is painted ahead once a visit, and again when something changes
  // it while hidden: one that stays out of date after its own paint is not
  // tried again until the player moves on.
  if (anchor != prefetch_anchor_) {
    prefetch_anchor_ = anchor;
    prefetch_tried_.clear();
    prefetch_settled_ = false;
  }
  if (prefetch_settled_ && prefetch_settled_at_ == TForm::HiddenChanges()) return false;
  std::vector<std::pair<int, TForm*>> hidden;  // creation-order distance to the anchor, window
  int anchor_at = -1;
  for (int i = 0; i < ComponentCount(); ++i) {
    if (Components(i) == anchor) anchor_at = i;
  }
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* f = dynamic_cast<TForm*>(Components(i));
    if (!f || f->IsToolkitWindow || f->Visible() || (f->ComponentState & (csLoading | csDestroying)) ||
        f->Width() <= 0 || f->Height() <= 0)
      continue;
    // Nearest first; of two as near, the one created after the anchor.
    const int d = anchor_at < 0 ? i : 2 * std::abs(i - anchor_at) + (i < anchor_at ? 1 : 0);
    hidden.emplace_back(d, f);
  }
  std::sort(hidden.begin(), hidden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t kept = 0;
  for (const auto& [d, f] : hidden) {
    const size_t bytes = size_t(f->Width()) * size_t(f->Height()) * sizeof(plat::Pixel);
    if (kept + bytes <= prefetch_budget_) {
      kept += bytes;
      auto tried = prefetch_tried_.find(f);
      if (!f->Composed() && (tried == prefetch_tried_.end() || tried->second != f->ChangesWhileHidden())) {
        prefetch_tried_[f] = f->ChangesWhileHidden();
        const auto t0 = std::chrono::steady_clock::now();
        f->Image();
        ForgetPictures(f);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        prefetch_step_ms_ = 0.7 * prefetch_step_ms_ + 0.3 * took;
        return true;
      }
      // Its window too: making one costs half a millisecond of the first visit.
      if (f->Composed() && CreateAhead(f)) return true;
      // A hidden window needs its painted image only: its decoded pictures go.
      if (ForgettablePictureBytes(f) > 0) {
        ForgetPictures(f);
        GiveBackMemory();
        return true;
      }
    } else if (f->HasImage() || ForgettablePictureBytes(f) > 0) {
      f->ReleaseImage();
      ForgetPictures(f);
      GiveBackMemory();
      return true;
    }
  }
  prefetch_settled_ = true;
  prefetch_settled_at_ = TForm::HiddenChanges();
  return false;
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

