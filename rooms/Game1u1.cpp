#include "rooms/Game1u1.h"
#include "rooms/Game1u1_form.inc"  // the window's binding tables, compiled in this unit

#include "platform/toolkit/application.h"
#include "puzzles/Game1u3.h"
#include "puzzles/zettelu.h"
#include "rooms/Game1t1.h"
#include "rooms/Game1u2.h"
#include "rooms/moves.h"
#include "rooms/treesu.h"

void TBei_Brunnen_und_Tor::FormCreate(TObject*) {
  // A missing sound ends the handler here, so no cursor gets registered.
  hgrund->LoadFromFile("vogel.wav");
  const std::pair<const char*, int> cursors[] = {{"UP", 8}, {"DOWN", 2}, {"LEFT", 4}, {"RIGHT", 6}, {"HAND", 7}};
  for (auto [name, number] : cursors) {
    plat::CursorShape shape;
    // A name whose cursor cannot be loaded is skipped, and the rest are still registered.
    if (TScreen::LoadCursorResource(name, shape)) Screen->SetCursor(number, shape);
  }
}

// Coming back from a room above only activates this form, so a room that stopped the sound has to
// restart it itself.
void TBei_Brunnen_und_Tor::FormShow(TObject*) { hgrund->Play(); }

void TBei_Brunnen_und_Tor::FormActivate(TObject*) {
  // The file is read afresh each time, so a changed picture shows at once.
  if (Tor->GateFlagSet()) {
    Image1->Picture()->LoadFromFile("bild1o.bmp");
    Image1->Repaint();
  }
}

void TBei_Brunnen_und_Tor::Image2Click(TObject*) { Enter(Brunnen); }

void TBei_Brunnen_und_Tor::Image3Click(TObject*) {
  hgrund->Stop();
  Enter(Tor);
}

void TBei_Brunnen_und_Tor::Image4Click(TObject*) { Enter(Turm1); }

void TBei_Brunnen_und_Tor::Image5Click(TObject*) { Enter(Trees); }

void TBei_Brunnen_und_Tor::zetClick(TObject*) { Enter(zettel); }

void TBei_Brunnen_und_Tor::BeendenClick(TObject*) { Close(); }

void TBei_Brunnen_und_Tor::Beenden1Click(TObject*) { Close(); }

void TBei_Brunnen_und_Tor::Hotspot1MouseMove(TObject*, TShiftState, int, int) { Beenden->Show(); }

void TBei_Brunnen_und_Tor::Hotspot2MouseMove(TObject*, TShiftState, int, int) { zet->Show(); }

void TBei_Brunnen_und_Tor::Image1MouseMove(TObject*, TShiftState, int, int) {
  if (Beenden->Visible()) Beenden->Hide();
  if (zet->Visible()) zet->Hide();
}
