#include "puzzles/Game1u3.h"

#include "puzzles/Game1u4.h"
#include "rooms/Game1u1.h"

PRALO_FORM_INFO(TTor)
TTor* Tor = nullptr;

HandlerRef TTor::FindHandler(const std::string& n) const {
  auto* self = const_cast<TTor*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(downClick)
  return {};
}

void TTor::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(k1)
  PRALO_FIELD(k2)
  PRALO_FIELD(k3)
  PRALO_FIELD(k4)
  PRALO_FIELD(f1)
  PRALO_FIELD(f2)
  PRALO_FIELD(f3)
  PRALO_FIELD(f4)
  PRALO_FIELD(down)
  PRALO_FIELD(dooropen)
  PRALO_FIELD(LED)
  PRALO_FIELD(ledHOT)
  PRALO_FIELD(blinker)
  PRALO_FIELD(blinked)
  PRALO_FIELD(ton)
  PRALO_FIELD(waiter)
  PRALO_FIELD(klick)
}

void TTor::Image2Click(TObject*) {
  Bei_Brunnen_und_Tor->hgrund->Play();
  Close();
}

void TTor::downClick(TObject*) { down1->Show(); }
