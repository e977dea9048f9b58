#include "rooms/Game1uk.h"

PRALO_FORM_INFO(TUnderroomKugel)
TUnderroomKugel* UnderroomKugel = nullptr;

HandlerRef TUnderroomKugel::FindHandler(const std::string& n) const {
  auto* self = const_cast<TUnderroomKugel*>(this);
  PRALO_HANDLER(Image2Click)
  return {};
}

void TUnderroomKugel::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(sounder)
  PRALO_FIELD(wav)
}

void TUnderroomKugel::Image2Click(TObject*) { Close(); }
