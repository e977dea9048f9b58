/*
 * Label and button classes whose behaviour is filled in through overrides. Each class pairs a
 * static ClassInfo with a virtual Class(), so code holding only a base pointer, such as the
 * streaming code, finds the property table of the real class.
 */
#pragma once
// The standard controls: the label and the push buttons.
#include <string>
#include "platform/toolkit/controls.h"

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  TFont Font;
  TAlignment Alignment = taLeftJustify;
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);
  bool Transparent = false;
  void AdjustSize();
  // TReader calls this once the whole window is read and its references are bound, so other
  // components can be relied on here.
  void Loaded() override;

 protected:
  void Paint() override;
  std::string caption_;
  bool auto_size_ = true;
};

// A push button; the bitmap button draws a glyph on its face.
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  // A plain field, unlike the label's caption: assigning it runs no code of this class.
  std::string Caption;
  TFont Font;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;

 protected:
  void PaintSelf(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) override;
  // Virtual so that a derived button can draw its own face.
  virtual void PaintFace(TCanvas& c, const plat::Rect& face, bool down);
  bool down_ = false;
  bool tracking_ = false;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* owner) : TButtonControl(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  int ModalResult = 0;
  bool Default = false;
  void Click() override;
};
