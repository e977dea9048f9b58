// Inside the round tower: stone steps wind up along its wall to the hatch.
#include "tower.inc"
View(StairL, StairAt, StairA)
#debug concat("hatch bearing ", str(HatchBear, 0, 1), " at ", vstr(3, HatchC, ", ", 0, 2), "\n")
