#pragma once
// The toolkit timer with a tick count: a run raises OnTimer NumTicks times,
// then one silent tick switches the timer off and re-arms the count.
#include "platform/toolkit/extctrls.h"

using TNotifyTickSig = void(TObject* sender, int iCurrentTick);

class TTimerIterate : public TTimer {
 public:
  explicit TTimerIterate(TComponent* owner) : TTimer(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  int NumTicks() const { return num_ticks_; }
  // Re-arms the count; the interval and Enabled stay as they are.
  void SetNumTicks(int v);
  int TicksLeft() const { return ticks_left_; }

  Event<TNotifyTickSig> OnLastTick;

  void Timer() override;

 private:
  int num_ticks_ = 0;
  int ticks_left_ = 0;
};
