#include "rooms/tischu.h"
#include "rooms/tischu_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"
#include "rooms/sesselu.h"
#include "rooms/sofau.h"

void Ttisch::Hotspot1Click(TObject*) { Swap(this, sofa); }

void Ttisch::sessel1Click(TObject*) { Swap(this, sessel); }
