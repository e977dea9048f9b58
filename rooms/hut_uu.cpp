#include "rooms/hut_uu.h"
#include "rooms/hut_uu_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/hut_ou.h"
#include "rooms/moves.h"

void Thut_u::Hotspot1Click(TObject*) { Enter(hut_o); }

void Thut_u::Hotspot2Click(TObject*) { Leave(this); }
