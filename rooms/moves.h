#pragma once
// The three ways a click moves the player between rooms.
#include "platform/toolkit/form.h"

// The target opens above the current room, which stays beneath as the way back.
inline void Enter(TForm* target) { target->Show(); }

// The target takes the current room's place in the stack. It is shown and
// active before the current room hides, so the room beneath never activates.
inline void Swap(TForm* current, TForm* target) {
  target->Show();
  current->Close();
}

// The current room hides and uncovers the window beneath it.
inline void Leave(TForm* current) { current->Close(); }
