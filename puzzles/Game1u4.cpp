#include "puzzles/Game1u4.h"

#include "rooms/Game1u5.h"

PRALO_FORM_INFO(Tdown1)
Tdown1* down1 = nullptr;

HandlerRef Tdown1::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tdown1*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(Image3Click)
  return {};
}

void Tdown1::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Image3)
  PRALO_FIELD(LED)
  PRALO_FIELD(ledHot)
  PRALO_FIELD(Timer1)
  PRALO_FIELD(sound)
}

void Tdown1::Image2Click(TObject*) { down2->Show(); }

void Tdown1::Image3Click(TObject*) { Close(); }
