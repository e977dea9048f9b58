#pragma once
// The splash window shown while the game's windows are built: the logo, the
// version and a turning letter, gone once the start room takes the focus.
#include <string>

#include "shell/Splash_form.h"

class TSplashScreenForm : public TSplashScreenFormBase {
 public:
  using TSplashScreenFormBase::TSplashScreenFormBase;
  ~TSplashScreenForm() override;
  void FormDeactivate(TObject* Sender) override;
  void FormActivate(TObject* Sender) override;
  void xTTimer(TObject* Sender) override;
  // Keeps the splash up once the windows are built, its film moving, until
  // the film has played once or kLongest has passed, and kShortest at least;
  // a click or a key on it ends the wait. No film: no wait.
  void HoldUp();
  static constexpr plat::Millis kShortest = 1000, kLongest = 2000;

 private:
  bool released_ = false;
  plat::Millis film_started_ = 0;
};

// Shows the splash when it is constructed; holds nothing of its own.
class TSplashScreen : public TComponent {
 public:
  explicit TSplashScreen(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  // Whether a splash window is up; setting it, to either value, shows one.
  bool Test() const;
  void SetTest(bool);
};

// The splash window while it is up; empty before and after.
extern TSplashScreenForm* SplashScreenForm;

void ShowSplash();
// Runs once, before the application gets its title.
void SplashStep(const std::string& program_path);
// Start-up's wait for the splash still up, after the windows are built.
void HoldSplash();
// Frees a splash still up when the game ends before its release came.
void EndSplash();
