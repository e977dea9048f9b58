#include "rooms/hut_ou.h"
#include "rooms/hut_ou_form.inc"  // the window's binding tables, compiled in this unit

#include "puzzles/zettelu.h"
#include "rooms/Game1u1.h"
#include "rooms/moves.h"

void Thut_o::FormCreate(TObject*) { s->LoadFromFile("hut.wav"); }

// Both players share one channel: each new sound can only start once the old one is stopped.
void Thut_o::FormShow(TObject*) {
  Bei_Brunnen_und_Tor->hgrund->Stop();
  s->Play();
}

void Thut_o::Hotspot1Click(TObject*) {
  s->Stop();
  Bei_Brunnen_und_Tor->hgrund->Play();
  Leave(this);
}

void Thut_o::Hotspot2Click(TObject*) { zettel->Found(zettel->p4); }
