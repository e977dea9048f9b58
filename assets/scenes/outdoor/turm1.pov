// The tower from outside with its door.
#include "outdoor.inc"
View(Turm1CamL, Turm1At, 60)
