/*
 * Swaps the table for the sofa or the armchair, closing it last.
 */
#include "rooms/tischu.h"

#include "rooms/moves.h"
#include "rooms/sesselu.h"
#include "rooms/sofau.h"

void Ttisch::Hotspot1Click(TObject*) { Swap(this, sofa); }

void Ttisch::sessel1Click(TObject*) { Swap(this, sessel); }
