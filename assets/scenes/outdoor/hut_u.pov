// Beneath the hut, the canopy above.
#include "outdoor.inc"
View(HutPos + <0, 1.6, -1.6>, HutPos + <0, 2.4, 3>, 70)
