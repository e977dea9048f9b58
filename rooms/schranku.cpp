#include "rooms/schranku.h"

#include "rooms/regalu.h"
#include "rooms/sesselu.h"

PRALO_FORM_INFO(Tschrank)
Tschrank* schrank = nullptr;

HandlerRef Tschrank::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tschrank*>(this);
  PRALO_HANDLER(regal1Click)
  PRALO_HANDLER(zurueckClick)
  return {};
}

void Tschrank::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(regal1)
  PRALO_FIELD(zettel3)
  PRALO_FIELD(zurueck)
}

void Tschrank::regal1Click(TObject*) {
  regal->Show();
  Close();
}

void Tschrank::zurueckClick(TObject*) {
  sessel->Show();
  Close();
}
