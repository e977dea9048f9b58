#include "rooms/Game1u8.h"
#include "rooms/Game1u8_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Game1u9.h"
#include "rooms/Game1uk.h"
#include "rooms/moves.h"

void Tunderroom::Image2Click(TObject*) { Leave(this); }

void Tunderroom::Image3Click(TObject*) { Enter(underroom_up); }

void Tunderroom::Image4Click(TObject*) { Enter(UnderroomKugel); }
