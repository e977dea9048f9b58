#include "rooms/Game1u2.h"

PRALO_FORM_INFO(TBrunnen)
TBrunnen* Brunnen = nullptr;

HandlerRef TBrunnen::FindHandler(const std::string& n) const {
  auto* self = const_cast<TBrunnen*>(this);
  PRALO_HANDLER(Image2Click)
  return {};
}

void TBrunnen::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
}

void TBrunnen::Image2Click(TObject*) { Close(); }
