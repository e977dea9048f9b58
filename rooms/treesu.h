#pragma once
// Three trees, a note piece at the foot of the middle one.
#include "rooms/treesu_form.h"

class TTrees : public TTreesBase {
 public:
  using TTreesBase::TTreesBase;
  void Hotspot1Click(TObject* Sender) override;
  void zettel1Click(TObject* Sender) override;
};
