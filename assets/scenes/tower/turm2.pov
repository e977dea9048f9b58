// The stairs inside the tower, leading up through the opening above.
#include "tower.inc"
View(StairBase + <0, 1.6, -1.6>, StairBase + <0, 2.15, 4.5>, 62)
