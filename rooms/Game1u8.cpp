#include "rooms/Game1u8.h"

#include "rooms/Game1u9.h"
#include "rooms/Game1uk.h"

PRALO_FORM_INFO(Tunderroom)
Tunderroom* underroom = nullptr;

HandlerRef Tunderroom::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tunderroom*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(Image3Click)
  PRALO_HANDLER(Image4Click)
  return {};
}

void Tunderroom::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Image3)
  PRALO_FIELD(Image4)
  PRALO_FIELD(Image5)
}

void Tunderroom::Image2Click(TObject*) { Close(); }

void Tunderroom::Image3Click(TObject*) { underroom_up->Show(); }

void Tunderroom::Image4Click(TObject*) { UnderroomKugel->Show(); }
