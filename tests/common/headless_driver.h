#pragma once
// The headless backend with the toolkit on it and a virtual clock: tests
// drive the game through it as a player would, with clicks at window
// coordinates.
#include <functional>
#include <string>

#include "platform/backends/headless/headless.h"
#include "platform/toolkit/application.h"
#include "tests/common/virtual_clock.h"

namespace plat {

// Sets up the toolkit on the headless backend and a virtual clock, and plays.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(const std::string& program_path = "/usr/games/pralo");
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  HeadlessBackend& backend() { return backend_; }
  VirtualClock& clock() { return clock_; }
  Millis now() const { return clock_.now(); }

  // Input at window coordinates; each is handled at once, as the loop would.
  void move(TForm* f, int x, int y);
  void press(TForm* f, int x, int y, int button = 0);
  void release(TForm* f, int x, int y, int button = 0);
  void click(TForm* f, int x, int y, int button = 0);
  void double_click(TForm* f, int x, int y);
  void right_click(TForm* f, int x, int y) { click(f, x, y, 1); }
  void key(int key, bool alt = false, bool ctrl = false);
  void close_request(TForm* f);

  // Lets virtual time pass, firing every due timer at its exact due time.
  void advance(Millis ms);
  // Handles what waits, then paints.
  void process();

  std::vector<TForm*> stack() const { return Application->Stack(); }
  TForm* active() const { return Application->ActiveForm(); }
  const Pixmap& image(TForm* f);
  // The cursor now shown.
  CursorShape cursor() const { return backend_.cursor; }

  // What to do when a modal box (the error report) waits for the player.
  // Default: press OK at once. The box is Application->ModalForm().
  std::function<void(HeadlessDriver&)> on_modal;
  void press_ok();
  int modal_waits = 0;

 private:
  void inject(InputType type, TForm* f, int x, int y, int button, bool dbl = false);
  HeadlessBackend backend_;
  VirtualClock clock_;
  bool in_modal_hook_ = false;
};

}  // namespace plat
