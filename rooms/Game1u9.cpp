#include "rooms/Game1u9.h"

PRALO_FORM_INFO(Tunderroom_up)
Tunderroom_up* underroom_up = nullptr;

HandlerRef Tunderroom_up::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tunderroom_up*>(this);
  PRALO_HANDLER(Image2Click)
  return {};
}

void Tunderroom_up::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
}

void Tunderroom_up::Image2Click(TObject*) { Close(); }
