#pragma once
// The application object and its message loop, the screen with its cursors,
// the window stack and the error report.
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/toolkit/form.h"

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner) : TComponent(owner) {}
  int Width() const;
  int Height() const;
  // The cursor table: numbers bound to cursor shapes.
  void SetCursor(int number, const plat::CursorShape& shape);
  // Loads a cursor by name from the program's resources; false when there is none.
  static bool LoadCursorResource(const std::string& name, plat::CursorShape& out);
  plat::CursorShape CursorFor(int number) const;
  bool HasCursor(int number) const { return cursors_.count(number) > 0; }
  void ClearCursors() { cursors_.clear(); }

 private:
  std::map<int, plat::CursorShape> cursors_;
};

// What the error report showed; kept for tests.
struct ErrorReport {
  std::string caption;
  std::string text;
  std::string class_name;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  std::string Title;
  TForm* MainForm = nullptr;
  bool ShowMainFormMaximized = false;

  template <class F>
  void CreateForm(F*& ref) {
    F* f = new F(this);
    ref = f;
    if (!MainForm) MainForm = f;
    try {
      f->CreateFromDefinition();
    } catch (...) {
      // Nothing of a half-built window may run on, such as its timers under
      // the report that ends start-up.
      ref = nullptr;
      if (MainForm == f) MainForm = nullptr;
      delete f;
      throw;
    }
  }

  // Shows the main window, then handles messages until Terminate.
  void Run();
  void ShowMainForm();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles every message that waits, once; never waits.
  void ProcessMessages();
  // Handles one message, or paints, ticks and waits when none is there.
  void HandleMessage();
  // Films and sounds move on to now and changed windows are drawn, while no
  // message may be handled (start-up building the windows under the splash).
  void AdvanceMedia();
  // Runs fn as a message after the current one.
  void PostMessage(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  // Work for the idle loop: the hidden windows nearest the active one (in
  // creation order, which follows the map) are painted ahead of their
  // showing, their decoded pictures freed again, and what is painted ahead is
  // kept within the budget. Only pure painting moves: no handler runs.
  enum class Prefetch {
    Off,
    WhenIdle,     // one window a turn while the loop has time before its next deadline
    EveryIdleTurn  // tests: all of it, at every idle turn, also in ProcessMessages
  };
  void SetPrefetch(Prefetch mode) { prefetch_ = mode; }
  void SetPrefetchBudget(size_t bytes) { prefetch_budget_ = bytes; }
  static constexpr size_t kPrefetchBudget = size_t(8) * 640 * 480 * 4;
  // One window's worth of that work; false when there is none left.
  bool PrefetchStep();

  // The error report: a modal box with the application title, an error icon,
  // the message (with a full stop added) and OK.
  void ShowException(const std::exception& e);
  // Runs fn; an exception it raises goes to the error report.
  void Guard(const std::function<void()>& fn);
  std::vector<ErrorReport> Reports;  // every report shown, for tests
  // While a modal box is open: every other window takes no input.
  TForm* ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }
  static constexpr int kAnswerOk = 1;
  int ShowModal(TForm* f);
  void EndModal(TForm* f, int result);

  // Window stack: visible windows, top first, and the active one.
  const std::vector<TForm*>& Stack() const { return stack_; }
  TForm* ActiveForm() const { return active_; }
  void ActivateForm(TForm* f);

  // Called by TForm and TControl.
  void FormShown(TForm* f);
  // The window system's window for f as it would be made now.
  plat::WindowSetup SetupOf(TForm* f, int x, int y) const;
  // Makes a hidden room's window in the backend ahead of its first showing,
  // which then costs no window creation; false when there is nothing to do.
  bool CreateAhead(TForm* f);
  void FormHidden(TForm* f);
  void FormDestroyed(TForm* f);
  void ControlDestroyed(TControl* c);
  void ControlHidden(TControl* c);
  void RegisterTimer(TTimer* t);
  void UnregisterTimer(TTimer* t);

  // Input from the backend, as the loop dispatches it.
  void Dispatch(const plat::InputEvent& ev);
  TControl* Captured() const { return capture_; }
  void CancelCapture() { capture_ = nullptr; }
  // Paints and presents every window that asked for it.
  void PaintDirty();
  // Fires the timers that are due at `now`, one tick each, in due order.
  // Returns whether any fired.
  bool FireDueTimers(plat::Millis now);
  plat::Millis NextTimerDue() const;
  bool HasPendingMessages() const { return !posted_.empty() || !pending_input_.empty(); }
  void UpdateCursor();
  plat::CursorShape CurrentCursor() const { return cursor_; }
  plat::WindowId NewWindowId() { return ++last_window_id_; }
  TPopupMenu* OpenMenu() const { return open_menu_; }
  TForm* MenuWindow() const { return menu_window_; }
  void OpenPopup(TPopupMenu* menu, int x, int y);
  void ClosePopup();

  // The default title: the program's name without folder, cut before the
  // first ".", with every letter after the first in lower case.
  static std::string DefaultTitle(const std::string& program_path);

 private:
  bool HandleOne();
  bool HandleQueued();
  void PollInput();
  bool IdleWork(plat::Millis now, plat::Millis deadline);
  void ApplyStack();
  void DispatchMouse(const plat::InputEvent& ev);
  TForm* FormAtScreen(int x, int y) const;
  bool PressComing(const plat::InputEvent& activated) const;

  bool terminated_ = false;
  std::vector<TForm*> stack_;
  TForm* active_ = nullptr;
  std::vector<TForm*> modal_;
  std::map<TForm*, int> modal_results_;  // 0 while a box waits for its answer
  std::vector<TForm*> floating_;  // toolkit windows shown above the game's, such as a film's
  std::vector<TTimer*> timers_;
  std::deque<std::function<void()>> posted_;
  std::deque<plat::InputEvent> pending_input_;
  TControl* capture_ = nullptr;
  TForm* capture_form_ = nullptr;
  TControl* hover_ = nullptr;
  int pointer_x_ = -1, pointer_y_ = -1;
  // Matches no real shape, so the first window gets the standard arrow set.
  plat::CursorShape cursor_{plat::CursorShape::Custom, 0, 0, 0, 0, {}, {}, -1};
  plat::WindowId last_window_id_ = 0;
  TPopupMenu* open_menu_ = nullptr;
  TForm* menu_window_ = nullptr;
  plat::Millis last_click_time_ = -1000;
  TControl* last_click_control_ = nullptr;
  bool polled_since_wait_ = false;
  Prefetch prefetch_ = Prefetch::WhenIdle;
  size_t prefetch_budget_ = kPrefetchBudget;
  double prefetch_step_ms_ = 2;  // what the last painting ahead took, for fitting the next one in
  TForm* prefetch_anchor_ = nullptr;
  std::map<TForm*, unsigned long> prefetch_tried_;  // window, its changes while hidden when tried
  // A pass that found nothing to do is not repeated until something changes:
  // it runs on every idle turn, a hundred times a second while a timer ticks.
  bool prefetch_settled_ = false;
  unsigned long prefetch_settled_at_ = 0;
};

extern TApplication* Application;
extern TScreen* Screen;

// Creates Application and Screen (the toolkit's own start-up) and frees them.
void InitToolkit(const std::string& program_path);
// A modal box with an error icon outside of any handler (the last-resort report).
void ShowMessageBox(const std::string& caption, const std::string& text);
void DoneToolkit();

