#include "rooms/Game1u1.h"

#include "puzzles/Game1u3.h"
#include "puzzles/zettelu.h"
#include "rooms/Game1t1.h"
#include "rooms/Game1u2.h"
#include "rooms/treesu.h"

PRALO_FORM_INFO(TBei_Brunnen_und_Tor)
TBei_Brunnen_und_Tor* Bei_Brunnen_und_Tor = nullptr;

HandlerRef TBei_Brunnen_und_Tor::FindHandler(const std::string& n) const {
  auto* self = const_cast<TBei_Brunnen_und_Tor*>(this);
  PRALO_HANDLER(Image2Click)
  PRALO_HANDLER(FormActivate)
  PRALO_HANDLER(Beenden1Click)
  PRALO_HANDLER(Image3Click)
  PRALO_HANDLER(Image4Click)
  PRALO_HANDLER(FormCreate)
  PRALO_HANDLER(FormShow)
  PRALO_HANDLER(Image5Click)
  PRALO_HANDLER(zetClick)
  PRALO_HANDLER(BeendenClick)
  PRALO_HANDLER(Hotspot1MouseMove)
  PRALO_HANDLER(Image1MouseMove)
  PRALO_HANDLER(Hotspot2MouseMove)
  return {};
}

void TBei_Brunnen_und_Tor::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
  PRALO_FIELD(Image2)
  PRALO_FIELD(Menue)
  PRALO_FIELD(Beenden1)
  PRALO_FIELD(Image3)
  PRALO_FIELD(Image4)
  PRALO_FIELD(Image5)
  PRALO_FIELD(zet)
  PRALO_FIELD(Beenden)
  PRALO_FIELD(Hotspot1)
  PRALO_FIELD(Hotspot2)
  PRALO_FIELD(hgrund)
}

void TBei_Brunnen_und_Tor::FormCreate(TObject*) {
  // A missing sound ends the handler here, so no cursor gets registered.
  hgrund->LoadFromFile("vogel.wav");
  const std::pair<const char*, int> cursors[] = {{"UP", 8}, {"DOWN", 2}, {"LEFT", 4}, {"RIGHT", 6}, {"HAND", 7}};
  for (auto [name, number] : cursors) {
    plat::CursorShape shape;
    if (TScreen::LoadCursorResource(name, shape)) Screen->SetCursor(number, shape);
  }
}

void TBei_Brunnen_und_Tor::FormShow(TObject*) { hgrund->Play(); }

void TBei_Brunnen_und_Tor::FormActivate(TObject*) {
  // The file is read afresh each time, so a changed picture shows at once.
  if (Tor->dooropen->Caption() == "true") {
    Image1->Picture()->LoadFromFile("bild1o.bmp");
    Image1->Repaint();
  }
}

void TBei_Brunnen_und_Tor::Image2Click(TObject*) { Brunnen->Show(); }

void TBei_Brunnen_und_Tor::Image3Click(TObject*) {
  hgrund->Stop();
  Tor->Show();
}

void TBei_Brunnen_und_Tor::Image4Click(TObject*) { Turm1->Show(); }

void TBei_Brunnen_und_Tor::Image5Click(TObject*) { Trees->Show(); }

void TBei_Brunnen_und_Tor::zetClick(TObject*) { zettel->Show(); }

void TBei_Brunnen_und_Tor::BeendenClick(TObject*) { Close(); }

void TBei_Brunnen_und_Tor::Beenden1Click(TObject*) { Close(); }

void TBei_Brunnen_und_Tor::Hotspot1MouseMove(TObject*, TShiftState, int, int) { Beenden->Show(); }

void TBei_Brunnen_und_Tor::Hotspot2MouseMove(TObject*, TShiftState, int, int) { zet->Show(); }

void TBei_Brunnen_und_Tor::Image1MouseMove(TObject*, TShiftState, int, int) {
  if (Beenden->Visible()) Beenden->Hide();
  if (zet->Visible()) zet->Hide();
}
