/*
 * Declares a picture control, a bevelled panel and a timer that can be created by class and filled
 * through properties. The two controls override the toolkit's paint hooks, while the timer only
 * records when it is next due and leaves the ticking to its friend TApplication. Public fields
 * written directly do not repaint, whereas the property setters for the image's switches do.
 */
#pragma once
// The image, the panel and the timer.
#include <string>
#include "platform/core/clock.h"
#include "platform/toolkit/controls.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  TPicture* Picture() { return &picture_; }
  bool Center = false;
  bool Stretch = false;
  bool AutoSize = false;
  bool Transparent = false;
  void PictureChanged();
  // Hands out the bitmap itself, not a copy, so fn can change it in place.
  void ForEachPicture(const std::function<void(TBitmap&)>& fn) override { fn(picture_.Bitmap); }

 protected:
  void Paint() override;
  TPicture picture_;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  // Holds because PaintSelf fills the whole client area before anything else.
  bool Opaque() const override { return true; }
  std::string Caption;
  TFont Font;
  TBevelCut BevelInner = bvNone;
  TBevelCut BevelOuter = bvRaised;
  int BevelWidth = 1;
  int BorderWidth = 0;
  TAlignment Alignment = taCenter;

 protected:
  void PaintSelf(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) override;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Interval() const { return interval_; }
  void SetInterval(int v);
  Event<TNotifySig> OnTimer;
  void Loaded() override;

  // The tick; the counted timer overrides it.
  virtual void Timer() { OnTimer(this); }

  // -1 while the timer is not running, so check Running before comparing it with the clock.
  plat::Millis NextDue() const { return next_due_; }
  bool Running() const;

 private:
  friend class TApplication;
  void Restart();
  bool enabled_ = true;
  int interval_ = 1000;
  plat::Millis next_due_ = -1;
};
