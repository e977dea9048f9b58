#include "rooms/regalu.h"
#include "rooms/regalu_form.inc"  // the window's binding tables, compiled in this unit

#include "puzzles/zettelu.h"
#include "rooms/moves.h"
#include "rooms/schranku.h"
#include "rooms/turmoben.h"

void Tregal::zettel2Click(TObject*) { zettel->Found(zettel->p2); }

void Tregal::schrank1Click(TObject*) { Swap(this, schrank); }

void Tregal::anfang1Click(TObject*) { Swap(this, Turm_oben); }
