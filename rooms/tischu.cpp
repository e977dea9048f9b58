#include "rooms/tischu.h"

#include "rooms/sesselu.h"
#include "rooms/sofau.h"

PRALO_FORM_INFO(Ttisch)
Ttisch* tisch = nullptr;

HandlerRef Ttisch::FindHandler(const std::string& n) const {
  auto* self = const_cast<Ttisch*>(this);
  PRALO_HANDLER(Hotspot1Click)
  PRALO_HANDLER(sessel1Click)
  return {};
}

void Ttisch::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(sessel1)
}

void Ttisch::Hotspot1Click(TObject*) {
  sofa->Show();
  Close();
}

void Ttisch::sessel1Click(TObject*) {
  sessel->Show();
  Close();
}
