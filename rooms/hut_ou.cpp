#include "rooms/hut_ou.h"

#include "rooms/Game1u1.h"

PRALO_FORM_INFO(Thut_o)
Thut_o* hut_o = nullptr;

HandlerRef Thut_o::FindHandler(const std::string& n) const {
  auto* self = const_cast<Thut_o*>(this);
  PRALO_HANDLER(FormShow)
  PRALO_HANDLER(Hotspot1Click)
  return {};
}

void Thut_o::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(Hotspot2)
  PRALO_FIELD(s)
}

void Thut_o::FormShow(TObject*) { Bei_Brunnen_und_Tor->hgrund->Stop(); }

void Thut_o::Hotspot1Click(TObject*) {
  Bei_Brunnen_und_Tor->hgrund->Play();
  Close();
}
