#include "rooms/schranku.h"

#include "rooms/moves.h"
#include "rooms/regalu.h"
#include "rooms/sesselu.h"

void Tschrank::regal1Click(TObject*) { Swap(this, regal); }

void Tschrank::zurueckClick(TObject*) { Swap(this, sessel); }
