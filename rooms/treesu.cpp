#include "rooms/treesu.h"

#include "rooms/moves.h"

void TTrees::Hotspot1Click(TObject*) { Leave(this); }
