/*
 * Runs the toolkit on a headless backend and a clock that only code moves. Input calls queue an
 * event and process it at once, so its effects are there when the call returns. Time passes in two
 * ways: advance() steps from one due time to the next, and the idle hook moves the clock while the
 * application waits by itself. The same hook answers modal boxes, so a wait inside a test comes to
 * an end.
 */
#include "tests/common/headless_driver.h"

#include "platform/toolkit/form.h"

namespace plat {

// Backend and clock go in before InitToolkit, and the destructor takes them out only after
// DoneToolkit, so the toolkit has both for its whole life.
HeadlessDriver::HeadlessDriver(const std::string& program_path) {
  set_backend(&backend_);
  set_clock(&clock_);
  InitToolkit(program_path);
  backend_.holds_time = [] { return Application && Application->ModalForm(); };
  backend_.on_idle = [this] {
    TForm* m = Application ? Application->ModalForm() : nullptr;
    if (!m) {
      // Idle outside a box: time moves to the next timer, as on a real machine.
      Millis next = Application ? Application->NextTimerDue() : -1;
      Millis pump = next_pump_due(clock_.now());
      if (pump >= 0 && (next < 0 || pump < next)) next = pump;
      // The loop may wait for less, or past a timer it does not fire yet (start-up holding the splash).
      const Millis until = backend_.idle_until;
      // At 1000 with a timer due at 1500, a pump at 1200 and a wait until 1100, the clock goes to
      // 1100. A timer already due would not move time, so the wait's own end is taken instead.
      if (until >= 0 && (next < 0 || next > until || next <= clock_.now())) next = until;
      if (next >= 0 && next > clock_.now()) clock_.set(next);
      return;
    }
    ++modal_waits;
    // The hook may send input, which can bring the loop back here; the flag keeps it from being
    // entered twice, and such an inner wait just closes the box.
    if (on_modal && !in_modal_hook_) {
      in_modal_hook_ = true;
      on_modal(*this);
      in_modal_hook_ = false;
    }
    // Never hang on a box nobody answers.
    if (Application->ModalForm() == m) Application->EndModal(m, 1);
  };
}

HeadlessDriver::~HeadlessDriver() {
  DoneToolkit();
  set_backend(nullptr);
  set_clock(nullptr);
}

void HeadlessDriver::inject(InputType type, TForm* f, int x, int y, int button, bool dbl) {
  InputEvent ev;
  ev.type = type;
  ev.window = f->WindowId();
  ev.x = f->ScreenLeft() + x;
  ev.y = f->ScreenTop() + y;
  ev.button = button;
  ev.double_click = dbl;
  backend_.queue.push_back(ev);
  process();
}

void HeadlessDriver::move(TForm* f, int x, int y) { inject(InputType::MouseMove, f, x, y, 0); }
void HeadlessDriver::press(TForm* f, int x, int y, int button) { inject(InputType::MouseDown, f, x, y, button); }
void HeadlessDriver::release(TForm* f, int x, int y, int button) { inject(InputType::MouseUp, f, x, y, button); }

void HeadlessDriver::click(TForm* f, int x, int y, int button) {
  // A window (or box) that goes away on the press must not get the release.
  int sx = f->ScreenLeft() + x, sy = f->ScreenTop() + y;
  inject(InputType::MouseMove, f, x, y, 0);
  inject(InputType::MouseDown, f, x, y, button);
  // The release carries screen coordinates worked out before the press and no window id, so f is
  // not touched after the press.
  InputEvent up;
  up.type = InputType::MouseUp;
  up.x = sx;
  up.y = sy;
  up.button = button;
  backend_.queue.push_back(up);
  process();
}

void HeadlessDriver::double_click(TForm* f, int x, int y) {
  click(f, x, y);
  inject(InputType::MouseDown, f, x, y, 0, true);
  inject(InputType::MouseUp, f, x, y, 0);
}

void HeadlessDriver::key(int k, bool alt, bool ctrl) {
  InputEvent ev;
  ev.type = InputType::KeyDown;
  ev.key = k;
  ev.alt = alt;
  ev.ctrl = ctrl;
  backend_.queue.push_back(ev);
  process();
}

void HeadlessDriver::close_request(TForm* f) {
  InputEvent ev;
  ev.type = InputType::Close;
  ev.window = f->WindowId();
  backend_.queue.push_back(ev);
  process();
}

void HeadlessDriver::process() {
  if (!Application) return;
  Application->ProcessMessages();
}

void HeadlessDriver::advance(Millis ms) {
  const Millis target = clock_.now() + ms;
  process();
  while (Application && !Application->Terminated()) {
    Millis next = Application->NextTimerDue();
    Millis pump = next_pump_due(clock_.now());
    // A pump that stays due would hold the loop at the same instant; counting it as due one
    // millisecond later moves time on.
    if (pump >= 0 && pump <= clock_.now()) pump = clock_.now() + 1;  // it ran just now
    if (pump >= 0 && (next < 0 || pump < next)) next = pump;
    if (next < 0 || next > target) break;
    if (next > clock_.now()) clock_.set(next);
    run_pumps(clock_.now());
    Application->FireDueTimers(clock_.now());
    process();
  }
  // Handling messages may already have moved the clock past the target, and it must not go back.
  if (target > clock_.now()) clock_.set(target);
  run_pumps(clock_.now());
  process();
}

const Pixmap& HeadlessDriver::image(TForm* f) {
  process();
  return f->Image();
}

void HeadlessDriver::press_ok() {
  if (TForm* m = Application->ModalForm()) Application->EndModal(m, 1);
}

}  // namespace plat
