#include "rooms/Game1t1.h"
#include "rooms/Game1t1_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Game1t2.h"
#include "rooms/moves.h"
#include "rooms/schilderu.h"

void TTurm1::Image2Click(TObject*) { Leave(this); }

void TTurm1::Image3Click(TObject*) { Enter(Turm2); }

void TTurm1::Hotspot1Click(TObject*) { Enter(schilder); }
