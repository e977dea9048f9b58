#include "controls/Timerit.h"

const ClassInfo& TTimerIterate::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TTimerIterate";
    i.parent = &TTimer::StaticClass();
    i.create = Creator<TTimerIterate>();
    // No default: a definition always stores the count.
    i.props = {props::Int<TTimerIterate>("NumTicks", [](TTimerIterate* t) -> int64_t { return t->NumTicks(); },
                                         [](TTimerIterate* t, int64_t v) { t->SetNumTicks(int(v)); }, std::nullopt),
               props::EventProp<TTimerIterate>("OnLastTick", &TTimerIterate::OnLastTick)};
    return i;
  }();
  return info;
}

void TTimerIterate::SetNumTicks(int v) {
  num_ticks_ = v;
  ticks_left_ = v;
}

void TTimerIterate::Timer() {
  // A negative count is taken as none left, so such a timer never runs away.
  if (ticks_left_ <= 0) {
    SetEnabled(false);
    ticks_left_ = num_ticks_;
    return;
  }
  TTimer::Timer();
  // Counted also when OnTimer has just switched the timer off.
  --ticks_left_;
  if (ticks_left_ == 0 && OnLastTick) OnLastTick(this, 1);
}
