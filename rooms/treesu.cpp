#include "rooms/treesu.h"
#include "rooms/treesu_form.inc"  // the window's binding tables, compiled in this unit

#include "puzzles/zettelu.h"
#include "rooms/Game1u1.h"
#include "rooms/moves.h"

void TTrees::Hotspot1Click(TObject*) { Leave(this); }

void TTrees::zettel1Click(TObject*) {
  zettel->Found(zettel->p1);
  // The notes button waits in the start room for the player's return.
  Bei_Brunnen_und_Tor->zet->Show();
}
