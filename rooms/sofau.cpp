#include "rooms/sofau.h"
#include "rooms/sofau_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"
#include "rooms/schaleu.h"
#include "rooms/tischu.h"
#include "rooms/turmoben.h"

void Tsofa::Hotspot1Click(TObject*) { Swap(this, Turm_oben); }

void Tsofa::tisch1Click(TObject*) { Swap(this, tisch); }

void Tsofa::schale1Click(TObject*) { Swap(this, schale); }
