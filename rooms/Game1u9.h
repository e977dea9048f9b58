#pragma once
// Looking up at the opening in the vault's ceiling.
#include "rooms/Game1u9_form.h"

class Tunderroom_up : public Tunderroom_upBase {
 public:
  using Tunderroom_upBase::Tunderroom_upBase;
  void Image2Click(TObject* Sender) override;
};
