#include "rooms/Fliegeru.h"

#include "rooms/hutu.h"

PRALO_FORM_INFO(TFlieger)
TFlieger* Flieger = nullptr;

HandlerRef TFlieger::FindHandler(const std::string& n) const {
  auto* self = const_cast<TFlieger*>(this);
  PRALO_HANDLER(Hotspot1Click)
  return {};
}

void TFlieger::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(KugelHotspot)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(screan)
  PRALO_FIELD(ScreanCloserT)
  PRALO_FIELD(vplayer)
}

void TFlieger::Hotspot1Click(TObject*) {
  hut->Show();
  Close();
}
