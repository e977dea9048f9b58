#include "rooms/Game1uk.h"

#include "rooms/moves.h"

void TUnderroomKugel::Image2Click(TObject*) { Leave(this); }
