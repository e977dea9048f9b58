#include "rooms/sofau.h"

#include "rooms/schaleu.h"
#include "rooms/tischu.h"
#include "rooms/turmoben.h"

PRALO_FORM_INFO(Tsofa)
Tsofa* sofa = nullptr;

HandlerRef Tsofa::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tsofa*>(this);
  PRALO_HANDLER(Hotspot1Click)
  PRALO_HANDLER(tisch1Click)
  PRALO_HANDLER(schale1Click)
  return {};
}

void Tsofa::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(tisch1)
  PRALO_FIELD(schale1)
}

void Tsofa::Hotspot1Click(TObject*) {
  Turm_oben->Show();
  Close();
}

void Tsofa::tisch1Click(TObject*) {
  tisch->Show();
  Close();
}

void Tsofa::schale1Click(TObject*) {
  schale->Show();
  Close();
}
