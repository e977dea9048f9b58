/*
 * Declares the hub of the tower rooms: four clicks swap to a piece of furniture, one goes back to
 * the stairs. Showing it stops the start room's sound.
 */
#pragma once
// The upper tower room: sofa, table, bowl, shelf.
#include "rooms/turmoben_form.h"

class TTurm_oben : public TTurm_obenBase {
 public:
  using TTurm_obenBase::TTurm_obenBase;
  void FormShow(TObject* Sender) override;
  void zurueckClick(TObject* Sender) override;
  void Sofa1Click(TObject* Sender) override;
  void tisch1Click(TObject* Sender) override;
  void Schale1Click(TObject* Sender) override;
  void regal1Click(TObject* Sender) override;
};
