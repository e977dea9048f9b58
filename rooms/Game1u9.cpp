#include "rooms/Game1u9.h"
#include "rooms/Game1u9_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"

void Tunderroom_up::Image2Click(TObject*) { Leave(this); }
