#include "rooms/Game1t1.h"

#include "rooms/Game1t2.h"
#include "rooms/schilderu.h"

PRALO_FORM_INFO(TTurm1)
TTurm1* Turm1 = nullptr;

HandlerRef TTurm1::FindHandler(const std::string& n) const {
  auto* self = const_cast<TTurm1*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(Image3Click)
  PRALO_HANDLER(Hotspot1Click)
  return {};
}

void TTurm1::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Image3)
  PRALO_FIELD(Hotspot1)
}

void TTurm1::Image2Click(TObject*) { Close(); }

void TTurm1::Image3Click(TObject*) { Turm2->Show(); }

void TTurm1::Hotspot1Click(TObject*) { schilder->Show(); }
