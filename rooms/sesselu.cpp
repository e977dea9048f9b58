#include "rooms/sesselu.h"

#include "rooms/moves.h"
#include "rooms/schaleu.h"
#include "rooms/schranku.h"
#include "rooms/tischu.h"

void Tsessel::tisch1Click(TObject*) { Swap(this, tisch); }

void Tsessel::zurueckClick(TObject*) { Swap(this, schale); }

void Tsessel::schrank1Click(TObject*) {
  // A swap the other way round: the room beneath the group is active for a moment.
  Leave(this);
  Enter(schrank);
}
