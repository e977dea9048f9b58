#include "puzzles/zettelu.h"
#include "puzzles/zettelu_form.inc"  // the window's binding tables, compiled in this unit

void Tzettel::FormShow(TObject*) {
  if (p1->Visible() && p2->Visible() && p3->Visible() && p4->Visible()) {
    p1->Hide();
    p2->Hide();
    p3->Hide();
    p4->Hide();
    gesamt->Show();
  }
}

void Tzettel::Found(TLrsBmp* piece) {
  // Once whole, the note stays whole: a piece found again must not lie over it.
  if (!gesamt->Visible()) piece->Show();
  Show();
}
