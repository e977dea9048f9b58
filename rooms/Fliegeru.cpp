#include "rooms/Fliegeru.h"
#include "rooms/Fliegeru_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/hutu.h"
#include "rooms/moves.h"

void TFlieger::Hotspot1Click(TObject*) { Swap(this, hut); }

void TFlieger::KugelHotspotClick(TObject*) {
  // Opening afresh starts the film from its beginning, even while it still plays unseen.
  vplayer->Open();
  vplayer->Play();
  screan->Show();
  ScreanCloserT->SetEnabled(true);
}

void TFlieger::ScreanCloserTTimer(TObject*) {
  // A film that failed to open leaves no device: asking it would report an error every second.
  if (!vplayer->Device().is_open()) return;
  if (vplayer->Position() == vplayer->TrackLength(1)) {
    screan->Hide();
    ScreanCloserT->SetEnabled(false);
    vplayer->Rewind();
  }
}

// The film runs on unseen; the closer still rewinds it at its end.
void TFlieger::screanClick(TObject*) { screan->Hide(); }
