#include "rooms/treesu.h"

PRALO_FORM_INFO(TTrees)
TTrees* Trees = nullptr;

HandlerRef TTrees::FindHandler(const std::string& n) const {
  auto* self = const_cast<TTrees*>(this);
  PRALO_HANDLER(Hotspot1Click)
  return {};
}

void TTrees::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(zettel1)
}

void TTrees::Hotspot1Click(TObject*) { Close(); }
