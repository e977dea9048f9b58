#include "rooms/schaleu.h"
#include "rooms/schaleu_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"
#include "rooms/tischu.h"
#include "rooms/turmoben.h"

void Tschale::zurueckClick(TObject*) { Swap(this, Turm_oben); }

void Tschale::tisch1Click(TObject*) { Swap(this, tisch); }
