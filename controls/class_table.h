#pragma once
// Every control of the game a window definition may name, with the header
// that declares it: RegisterGameControls registers each, formc includes its
// header. A new control is added here and nowhere else.
#define PRALO_GAME_CONTROLS(X)              \
  X(THotspot, "controls/HotSpot.h")         \
  X(TTimerIterate, "controls/Timerit.h")    \
  X(TWavePlayer, "controls/WavePlay.h")     \
  X(TLED, "controls/Led.h")                 \
  X(TLrsBmp, "controls/lrsbmp32.h")
