#include "rooms/Game1u2.h"
#include "rooms/Game1u2_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"

void TBrunnen::Image2Click(TObject*) { Leave(this); }
