#include "rooms/schilderu.h"

#include "rooms/hutu.h"

PRALO_FORM_INFO(Tschilder)
Tschilder* schilder = nullptr;

HandlerRef Tschilder::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tschilder*>(this);
  PRALO_HANDLER(Hotspot1Click)
  PRALO_HANDLER(Hotspot2Click)
  return {};
}

void Tschilder::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(Hotspot2)
}

void Tschilder::Hotspot1Click(TObject*) { Close(); }

void Tschilder::Hotspot2Click(TObject*) { hut->Show(); }
