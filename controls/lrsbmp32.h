#pragma once
// A picture at its own size or stretched, one colour of which can be replaced
// by the control's colour (the colour of the window it sits on).
#include "platform/toolkit/controls.h"

// The toolkit has no drag and drop; these events are kept for definitions.
using TDragDropSig = void(TObject* sender, TObject* source, int x, int y);
using TDragOverSig = void(TObject* sender, TObject* source, int x, int y, int state, bool& accept);
using TEndDragSig = void(TObject* sender, TObject* target, int x, int y);

class TLrsBmp : public TGraphicControl {
 public:
  explicit TLrsBmp(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  TBitmap* BitMap() { return &bitmap_; }
  // Copies the picture and takes its size (32 for a side that is 0).
  void SetBitMap(const TBitmap* b);
  TColor TransparentColor() const { return transparent_color_; }
  void SetTransparentColor(TColor c);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  void ForEachPicture(const std::function<void(TBitmap&)>& fn) override { fn(bitmap_); }

  Event<TDragDropSig> OnDragDrop;
  Event<TDragOverSig> OnDragOver;
  Event<TEndDragSig> OnEndDrag;

 protected:
  void Paint() override;

 private:
  friend struct LrsBmpProps;
  void TakePictureSize();
  TBitmap bitmap_;
  TColor transparent_color_ = -1;
  bool stretch_ = false;
};
