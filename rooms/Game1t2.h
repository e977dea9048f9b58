#pragma once
// The stairs inside the tower.
#include "rooms/Game1t2_form.h"

class TTurm2 : public TTurm2Base {
 public:
  using TTurm2Base::TTurm2Base;
  void Image2Click(TObject* Sender) override;
  void Hotspot1Click(TObject* Sender) override;
};
