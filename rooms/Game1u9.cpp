/*
 * Closes the ceiling view on a click, uncovering the window beneath.
 */
#include "rooms/Game1u9.h"

#include "rooms/moves.h"

void Tunderroom_up::Image2Click(TObject*) { Leave(this); }
