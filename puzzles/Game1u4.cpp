#include "puzzles/Game1u4.h"

#include "rooms/Game1u5.h"
#include "rooms/moves.h"

void Tdown1::Image2Click(TObject*) { Enter(down2); }

void Tdown1::Image3Click(TObject*) { Leave(this); }
