#pragma once
// The bitmap button: a push button with a glyph on its face.
#include "platform/toolkit/stdctrls.h"

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner) : TButton(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  TBitmap* Glyph() { return &glyph_; }
  void ForEachPicture(const std::function<void(TBitmap&)>& fn) override {
    TButton::ForEachPicture(fn);
    fn(glyph_);
  }

 protected:
  void PaintFace(TCanvas& c, const plat::Rect& face, bool down) override;
  TBitmap glyph_;
};
