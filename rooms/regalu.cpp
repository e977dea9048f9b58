#include "rooms/regalu.h"

#include "rooms/schranku.h"
#include "rooms/turmoben.h"

PRALO_FORM_INFO(Tregal)
Tregal* regal = nullptr;

HandlerRef Tregal::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tregal*>(this);
  PRALO_HANDLER(schrank1Click)
  PRALO_HANDLER(anfang1Click)
  return {};
}

void Tregal::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(zettel2)
  PRALO_FIELD(schrank1)
  PRALO_FIELD(anfang1)
}

void Tregal::schrank1Click(TObject*) {
  schrank->Show();
  Close();
}

void Tregal::anfang1Click(TObject*) {
  Turm_oben->Show();
  Close();
}
