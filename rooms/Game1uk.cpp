#include "rooms/Game1uk.h"
#include "rooms/Game1uk_form.inc"  // the window's binding tables, compiled in this unit

#include "rooms/moves.h"

void TUnderroomKugel::FormCreate(TObject*) { wav->LoadFromFile("kugel.wav"); }

// A series already running goes on undisturbed: enabling a running timer changes nothing.
void TUnderroomKugel::Hotspot1Click(TObject*) { sounder->SetEnabled(true); }

void TUnderroomKugel::sounderTimer(TObject*) { wav->Play(); }

void TUnderroomKugel::Image2Click(TObject*) { Leave(this); }
