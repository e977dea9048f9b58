#include "rooms/hut_uu.h"

#include "rooms/hut_ou.h"

PRALO_FORM_INFO(Thut_u)
Thut_u* hut_u = nullptr;

HandlerRef Thut_u::FindHandler(const std::string& n) const {
  auto* self = const_cast<Thut_u*>(this);
  PRALO_HANDLER(Hotspot1Click)
  PRALO_HANDLER(Hotspot2Click)
  return {};
}

void Thut_u::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(Hotspot2)
}

void Thut_u::Hotspot1Click(TObject*) { hut_o->Show(); }

void Thut_u::Hotspot2Click(TObject*) { Close(); }
