#pragma once
// The loading window: built with the others, never meant to be seen.
#include "shell/LoadU_form.h"

class Tloading : public TloadingBase {
 public:
  using TloadingBase::TloadingBase;
  void FormShow(TObject* Sender) override;
};
