#include "rooms/schranku.h"
#include "rooms/schranku_form.inc"  // the window's binding tables, compiled in this unit

#include "puzzles/zettelu.h"
#include "rooms/moves.h"
#include "rooms/regalu.h"
#include "rooms/sesselu.h"

void Tschrank::regal1Click(TObject*) { Swap(this, regal); }

void Tschrank::zettel3Click(TObject*) { zettel->Found(zettel->p3); }

void Tschrank::zurueckClick(TObject*) { Swap(this, sessel); }
