#include "rooms/turmoben.h"

#include "rooms/Game1t2.h"
#include "rooms/Game1u1.h"
#include "rooms/regalu.h"
#include "rooms/schaleu.h"
#include "rooms/sofau.h"
#include "rooms/tischu.h"

PRALO_FORM_INFO(TTurm_oben)
TTurm_oben* Turm_oben = nullptr;

HandlerRef TTurm_oben::FindHandler(const std::string& n) const {
  auto* self = const_cast<TTurm_oben*>(this);
  PRALO_HANDLER(FormShow)
  PRALO_HANDLER(zurueckClick)
  PRALO_HANDLER(Sofa1Click)
  PRALO_HANDLER(tisch1Click)
  PRALO_HANDLER(Schale1Click)
  PRALO_HANDLER(regal1Click)
  return {};
}

void TTurm_oben::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(zurueck)
  PRALO_FIELD(Sofa1)
  PRALO_FIELD(Sofa2)
  PRALO_FIELD(Sofa3)
  PRALO_FIELD(tisch1)
  PRALO_FIELD(tisch2)
  PRALO_FIELD(Schale1)
  PRALO_FIELD(regal1)
}

// The tower top is a quiet place: the birds stop on the way up and sing again on the way down.
void TTurm_oben::FormShow(TObject*) { Bei_Brunnen_und_Tor->hgrund->Stop(); }

void TTurm_oben::zurueckClick(TObject*) {
  Turm2->Show();
  Close();
  Bei_Brunnen_und_Tor->hgrund->Play();
}

void TTurm_oben::Sofa1Click(TObject*) {
  sofa->Show();
  Close();
}

void TTurm_oben::tisch1Click(TObject*) {
  tisch->Show();
  Close();
}

void TTurm_oben::Schale1Click(TObject*) {
  schale->Show();
  Close();
}

void TTurm_oben::regal1Click(TObject*) {
  regal->Show();
  Close();
}
