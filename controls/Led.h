#pragma once
// The indicator lamp, drawn from the built-in LED images.
#include <cstdint>

#include "platform/toolkit/controls.h"

enum TLEDFarbeType : uint8_t { Rot, Blau, Gruen, Gelb, Mangenta, Grau, Cyan, Weiss };
enum TLEDEinAusType : uint8_t { Ein, Aus };

class TLED : public TGraphicControl {
 public:
  explicit TLED(TComponent* owner);
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  TLEDFarbeType LEDFarbe() const { return farbe_; }
  TLEDEinAusType LEDEinAus() const { return ein_aus_; }
  // Both repaint on every write, also of the value already set.
  void SetLEDFarbe(TLEDFarbeType v);
  void SetLEDEinAus(TLEDEinAusType v);

  // The built-in image for a colour and state.
  static const char* ImageName(TLEDFarbeType farbe, TLEDEinAusType ein_aus);

 protected:
  void Paint() override;

 private:
  TLEDFarbeType farbe_ = Rot;
  TLEDEinAusType ein_aus_ = Ein;
};
