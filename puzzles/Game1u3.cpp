#include "puzzles/Game1u3.h"

#include "puzzles/Game1u4.h"
#include "rooms/Game1u1.h"
#include "rooms/moves.h"

void TTor::Image2Click(TObject*) {
  Bei_Brunnen_und_Tor->hgrund->Play();
  Leave(this);
}

void TTor::downClick(TObject*) { Enter(down1); }
