#include "rooms/Game1t2.h"
#include "rooms/Game1t2_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Game1t1.h"
#include "rooms/moves.h"
#include "rooms/turmoben.h"

void TTurm2::Image2Click(TObject*) {
  // The tower outside still lies beneath: it only comes to the top.
  Swap(this, Turm1);
}

void TTurm2::Hotspot1Click(TObject*) { Swap(this, Turm_oben); }
