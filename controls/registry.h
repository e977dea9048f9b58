#pragma once
// Makes the game's own controls known to window definitions.
void RegisterGameControls();
