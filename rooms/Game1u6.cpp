#include "rooms/Game1u6.h"
#include "rooms/Game1u6_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Game1u8.h"
#include "rooms/moves.h"

void Tdown3::Image2Click(TObject*) { Enter(underroom); }

void Tdown3::Image3Click(TObject*) { Leave(this); }
