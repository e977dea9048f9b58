#pragma once
// An open field with a green sphere on a post; the sphere plays a film.
#include "rooms/Fliegeru_form.h"

class TFlieger : public TFliegerBase {
 public:
  using TFliegerBase::TFliegerBase;
  void Hotspot1Click(TObject* Sender) override;
  void KugelHotspotClick(TObject* Sender) override;
  void ScreanCloserTTimer(TObject* Sender) override;
  void screanClick(TObject* Sender) override;
};
