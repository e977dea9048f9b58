#pragma once
// The sphere on its pedestal close up; struck, it sounds three times.
#include "rooms/Game1uk_form.h"

class TUnderroomKugel : public TUnderroomKugelBase {
 public:
  using TUnderroomKugelBase::TUnderroomKugelBase;
  void FormCreate(TObject* Sender) override;
  void Hotspot1Click(TObject* Sender) override;
  void sounderTimer(TObject* Sender) override;
  void Image2Click(TObject* Sender) override;
};
