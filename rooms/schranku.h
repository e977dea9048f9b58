/*
 * Declares the cupboard's clicks: two swap to another room, one picks up a note piece.
 */
#pragma once
// The cupboard.
#include "rooms/schranku_form.h"

class Tschrank : public TschrankBase {
 public:
  using TschrankBase::TschrankBase;
  void regal1Click(TObject* Sender) override;
  void zettel3Click(TObject* Sender) override;
  void zurueckClick(TObject* Sender) override;
};
