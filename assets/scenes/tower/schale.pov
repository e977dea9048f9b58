// The lidded bowl on its stand, the table at the left.
#include "tower.inc"
View(BowlC + <0.55, 1.05, -1.7>, BowlC + <0.05, 0.95, 0>, 60)
ShowPx("table", TableC + y * 0.78)
