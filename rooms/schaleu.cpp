#include "rooms/schaleu.h"

#include "rooms/tischu.h"
#include "rooms/turmoben.h"

PRALO_FORM_INFO(Tschale)
Tschale* schale = nullptr;

HandlerRef Tschale::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tschale*>(this);
  PRALO_HANDLER(zurueckClick)
  PRALO_HANDLER(tisch1Click)
  return {};
}

void Tschale::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(zurueck)
  PRALO_FIELD(tisch1)
}

void Tschale::zurueckClick(TObject*) {
  Turm_oben->Show();
  Close();
}

void Tschale::tisch1Click(TObject*) {
  tisch->Show();
  Close();
}
