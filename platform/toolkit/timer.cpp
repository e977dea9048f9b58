/*
 * Keeps a timer's due time in step with its settings. The constructor registers the timer with
 * Application, if there is one, and the destructor takes it out again; every change of state goes
 * through Restart, which sets next_due_ to now plus the interval, or to -1 while the timer is
 * disabled or its interval is not positive.
 */
#include "platform/toolkit/forms.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;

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
  if (Application) Application->RegisterTimer(this);
  Restart();
}

TTimer::~TTimer() {
  if (Application) Application->UnregisterTimer(this);
}

bool TTimer::Running() const { return enabled_ && interval_ > 0; }

void TTimer::Restart() {
  next_due_ = Running() ? plat::clock().now() + interval_ : -1;
}

void TTimer::SetEnabled(bool v) {
  // Setting the same value again must not push back a countdown under way.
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
  // Counts the first interval from the end of loading, not from construction.
  Restart();
}
