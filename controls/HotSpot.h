#pragma once
// The invisible click area laid over a room's picture.
#include "platform/toolkit/controls.h"

class THotspot : public TControl {
 public:
  explicit THotspot(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
};
