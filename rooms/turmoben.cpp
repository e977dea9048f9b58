#include "rooms/turmoben.h"
#include "rooms/turmoben_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/Game1t2.h"
#include "rooms/Game1u1.h"
#include "rooms/moves.h"
#include "rooms/regalu.h"
#include "rooms/schaleu.h"
#include "rooms/sofau.h"
#include "rooms/tischu.h"

// The tower top is a quiet place: the birds stop on the way up and sing again on the way down.
void TTurm_oben::FormShow(TObject*) { Bei_Brunnen_und_Tor->hgrund->Stop(); }

void TTurm_oben::zurueckClick(TObject*) {
  Swap(this, Turm2);
  Bei_Brunnen_und_Tor->hgrund->Play();
}

void TTurm_oben::Sofa1Click(TObject*) { Swap(this, sofa); }

void TTurm_oben::tisch1Click(TObject*) { Swap(this, tisch); }

void TTurm_oben::Schale1Click(TObject*) { Swap(this, schale); }

void TTurm_oben::regal1Click(TObject*) { Swap(this, regal); }
