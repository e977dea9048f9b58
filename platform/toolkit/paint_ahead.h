#pragma once
// Work for the idle loop: the hidden windows nearest the active one in
// creation order (which a program can make follow its ways between windows)
// are painted ahead of their showing,
// their decoded pictures freed again, and what is painted ahead is kept within
// the budget the program sets. Only pure painting moves: no handler runs.
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/clock.h"

class TApplication;
class TForm;

class TPaintAhead {
 public:
  enum class Mode {
    Off,
    WhenIdle,      // one window a turn while the loop has time before its next deadline
    EveryIdleTurn  // tests: all of it, at every idle turn, also in ProcessMessages
  };

  explicit TPaintAhead(TApplication& app) : app_(app) {}

  void SetMode(Mode mode) { mode_ = mode; }
  Mode GetMode() const { return mode_; }
  // Bytes of painted images that hidden windows may keep; none until set.
  void SetBudget(size_t bytes) { budget_ = bytes; }
  // Some work while the loop has until `deadline` (-1: no deadline); true
  // when it did some.
  bool Idle(plat::Millis now, plat::Millis deadline);
  // One window's worth of that work; false when there is none left.
  bool Step();
  // Something changed that may give new work.
  void Unsettle() { settled_ = false; }
  void Forget(TForm* f);
  // Input came at `now`: nothing is painted ahead until the loop has shown
  // what it causes (a back move's uncovered room comes with the window
  // system's exposure, a round trip later) and the player rests a moment.
  void Hold(plat::Millis now) { held_until_ = now + kInputHold; }
  static constexpr plat::Millis kInputHold = 30;
  // When the loop should come back for work held off; -1 when none waits.
  plat::Millis ResumeAt(plat::Millis now) const;
  // Tests: told of every step, with its window.
  std::function<void(TForm*)> OnStep;

 private:
  // Hidden windows that may be painted ahead, nearest the anchor first.
  std::vector<TForm*> Candidates(TForm* anchor) const;
  bool StepOn(TForm* f, bool within_budget);
  bool PaintOne(TForm* f);

  TApplication& app_;
  Mode mode_ = Mode::WhenIdle;
  size_t budget_ = 0;
  double step_ms_ = 2;  // what the last painting ahead took, for fitting the next one in
  TForm* anchor_ = nullptr;
  std::map<TForm*, unsigned long> tried_;  // window, its changes while hidden when tried
  // A pass that found nothing to do is not repeated until something changes:
  // it runs on every idle turn, a hundred times a second while a timer ticks.
  bool settled_ = false;
  unsigned long settled_at_ = 0;
  plat::Millis held_until_ = -1;
};
