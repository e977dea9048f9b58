/*
 * Closes the fountain view on a click, uncovering the window beneath.
 */
#include "rooms/Game1u2.h"

#include "rooms/moves.h"

void TBrunnen::Image2Click(TObject*) { Leave(this); }
