#include "rooms/Game1u5.h"
#include "rooms/Game1u5_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Game1u6.h"
#include "rooms/moves.h"

void Tdown2::Image2Click(TObject*) { Enter(down3); }

void Tdown2::Image3Click(TObject*) { Leave(this); }
