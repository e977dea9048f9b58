#include "rooms/Game1u6.h"

#include "rooms/Game1u8.h"

PRALO_FORM_INFO(Tdown3)
Tdown3* down3 = nullptr;

HandlerRef Tdown3::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tdown3*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(Image3Click)
  return {};
}

void Tdown3::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Image3)
}

void Tdown3::Image2Click(TObject*) { underroom->Show(); }

void Tdown3::Image3Click(TObject*) { Close(); }
