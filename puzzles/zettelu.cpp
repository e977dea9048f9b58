#include "puzzles/zettelu.h"

PRALO_FORM_INFO(Tzettel)
Tzettel* zettel = nullptr;

HandlerRef Tzettel::FindHandler(const std::string&) const { return {}; }

void Tzettel::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(gesamt)
  PRALO_FIELD(p4)
  PRALO_FIELD(p3)
  PRALO_FIELD(p2)
  PRALO_FIELD(p1)
}
