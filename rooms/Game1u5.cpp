#include "rooms/Game1u5.h"

#include "rooms/Game1u6.h"

PRALO_FORM_INFO(Tdown2)
Tdown2* down2 = nullptr;

HandlerRef Tdown2::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tdown2*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(Image3Click)
  return {};
}

void Tdown2::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Image3)
}

void Tdown2::Image2Click(TObject*) { down3->Show(); }

void Tdown2::Image3Click(TObject*) { Close(); }
