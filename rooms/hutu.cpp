#include "rooms/hutu.h"
#include "rooms/hutu_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Fliegeru.h"
#include "rooms/hut_uu.h"
#include "rooms/moves.h"

void Thut::Hotspot1Click(TObject*) { Leave(this); }

void Thut::Hotspot2Click(TObject*) { Enter(hut_u); }

// The film panel is put away while both rooms are up.
void Thut::Hotspot3Click(TObject*) { Swap(this, Flieger, [] { Flieger->screan->Hide(); }); }
