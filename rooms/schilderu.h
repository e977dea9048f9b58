#pragma once
// Two signposts: to the hut and to the tower.
#include "rooms/schilderu_form.h"

class Tschilder : public TschilderBase {
 public:
  using TschilderBase::TschilderBase;
  void Hotspot1Click(TObject* Sender) override;
  void Hotspot2Click(TObject* Sender) override;
};
