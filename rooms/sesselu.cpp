#include "rooms/sesselu.h"
#include "rooms/sesselu_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"
#include "rooms/schaleu.h"
#include "rooms/schranku.h"
#include "rooms/tischu.h"

void Tsessel::tisch1Click(TObject*) { Swap(this, tisch); }

void Tsessel::zurueckClick(TObject*) { Swap(this, schale); }

void Tsessel::schrank1Click(TObject*) { LeaveFor(this, schrank); }
