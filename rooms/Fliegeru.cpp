#include "rooms/Fliegeru.h"

#include "rooms/hutu.h"
#include "rooms/moves.h"

void TFlieger::Hotspot1Click(TObject*) { Swap(this, hut); }
