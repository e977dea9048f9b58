/*
 * Expands the control list with a macro that registers each class's StaticClass, so the list alone
 * decides what is known.
 */
#include "controls/registry.h"

#include "controls/HotSpot.h"
#include "controls/Led.h"
#include "controls/Timerit.h"
#include "controls/WavePlay.h"
#include "controls/class_table.h"
#include "controls/lrsbmp32.h"

void RegisterGameControls() {
#define PRALO_REGISTER(cls, header) RegisterClassInfo(&cls::StaticClass());
  PRALO_GAME_CONTROLS(PRALO_REGISTER)
#undef PRALO_REGISTER
}
