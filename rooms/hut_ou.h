#pragma once
// Looking up into the hut, a note piece at the top.
#include "rooms/hut_ou_form.h"

class Thut_o : public Thut_oBase {
 public:
  using Thut_oBase::Thut_oBase;
  void FormCreate(TObject* Sender) override;
  void FormShow(TObject* Sender) override;
  void Hotspot1Click(TObject* Sender) override;
  void Hotspot2Click(TObject* Sender) override;
};
