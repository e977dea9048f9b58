#include "rooms/hutu.h"

#include "rooms/Fliegeru.h"
#include "rooms/hut_uu.h"
#include "rooms/moves.h"

void Thut::Hotspot1Click(TObject*) { Leave(this); }

void Thut::Hotspot2Click(TObject*) { Enter(hut_u); }

void Thut::Hotspot3Click(TObject*) {
  // A swap with the film panel put away between its two steps.
  Enter(Flieger);
  Flieger->screan->Hide();
  Leave(this);
}
