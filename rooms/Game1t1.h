#pragma once
// The tower from outside with its door.
#include "rooms/Game1t1_form.h"

class TTurm1 : public TTurm1Base {
 public:
  using TTurm1Base::TTurm1Base;
  void Image2Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
  void Hotspot1Click(TObject* Sender) override;
};
