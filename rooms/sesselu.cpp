#include "rooms/sesselu.h"

#include "rooms/schaleu.h"
#include "rooms/schranku.h"
#include "rooms/tischu.h"

PRALO_FORM_INFO(Tsessel)
Tsessel* sessel = nullptr;

HandlerRef Tsessel::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tsessel*>(this);
  PRALO_HANDLER(tisch1Click)
  PRALO_HANDLER(zurueckClick)
  PRALO_HANDLER(schrank1Click)
  return {};
}

void Tsessel::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(tisch1)
  PRALO_FIELD(zurueck)
  PRALO_FIELD(schrank1)
}

void Tsessel::tisch1Click(TObject*) {
  tisch->Show();
  Close();
}

void Tsessel::zurueckClick(TObject*) {
  schale->Show();
  Close();
}

void Tsessel::schrank1Click(TObject*) {
  // Closes first: the room beneath the group is active for a moment.
  Close();
  schrank->Show();
}
