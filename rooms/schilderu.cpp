#include "rooms/schilderu.h"
#include "rooms/schilderu_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/hutu.h"
#include "rooms/moves.h"

void Tschilder::Hotspot1Click(TObject*) { Leave(this); }

void Tschilder::Hotspot2Click(TObject*) { Enter(hut); }
