#pragma once
// The shelf, a note piece lying on it.
#include "rooms/regalu_form.h"

class Tregal : public TregalBase {
 public:
  using TregalBase::TregalBase;
  void zettel2Click(TObject* Sender) override;
  void schrank1Click(TObject* Sender) override;
  void anfang1Click(TObject* Sender) override;
};
