#include "rooms/Game1t2.h"

#include "rooms/Game1t1.h"
#include "rooms/turmoben.h"

PRALO_FORM_INFO(TTurm2)
TTurm2* Turm2 = nullptr;

HandlerRef TTurm2::FindHandler(const std::string& n) const {
  auto* self = const_cast<TTurm2*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(Hotspot1Click)
  return {};
}

void TTurm2::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Hotspot1)
}

void TTurm2::Image2Click(TObject*) {
  // The tower outside still lies beneath: it only comes to the top.
  Turm1->Show();
  Close();
}

void TTurm2::Hotspot1Click(TObject*) {
  Turm_oben->Show();
  Close();
}
