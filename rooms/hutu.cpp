#include "rooms/hutu.h"

#include "rooms/Fliegeru.h"
#include "rooms/hut_uu.h"

PRALO_FORM_INFO(Thut)
Thut* hut = nullptr;

HandlerRef Thut::FindHandler(const std::string& n) const {
  auto* self = const_cast<Thut*>(this);
  PRALO_HANDLER(Hotspot1Click)
  PRALO_HANDLER(Hotspot2Click)
  PRALO_HANDLER(Hotspot3Click)
  return {};
}

void Thut::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(Hotspot2)
  PRALO_FIELD(Hotspot3)
}

void Thut::Hotspot1Click(TObject*) { Close(); }

void Thut::Hotspot2Click(TObject*) { hut_u->Show(); }

void Thut::Hotspot3Click(TObject*) {
  Flieger->Show();
  Flieger->screan->Hide();
  Close();
}
