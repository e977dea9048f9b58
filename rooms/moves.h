#pragma once
// The three ways a click moves the player between rooms.
#include <functional>

#include "platform/toolkit/form.h"

// The target opens above the current room, which stays beneath as the way back.
inline void Enter(TForm* target) { target->Show(); }

// The target takes the current room's place in the stack. It is shown and
// active before the current room hides, so the room beneath never activates;
// `between` runs while both are up.
inline void Swap(TForm* current, TForm* target, const std::function<void()>& between = {}) {
  target->Show();
  if (between) between();
  current->Close();
}

// The current room hides and uncovers the window beneath it.
inline void Leave(TForm* current) { current->Close(); }

// A swap the other way round: the current room hides first, so the room
// beneath is active for a moment before the target opens above it.
inline void LeaveFor(TForm* current, TForm* target) {
  Leave(current);
  Enter(target);
}
