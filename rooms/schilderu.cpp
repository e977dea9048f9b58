/*
 * Closes the signposts to go back, or opens the hut above them.
 */
#include "rooms/schilderu.h"

#include "rooms/hutu.h"
#include "rooms/moves.h"

void Tschilder::Hotspot1Click(TObject*) { Leave(this); }

void Tschilder::Hotspot2Click(TObject*) { Enter(hut); }
