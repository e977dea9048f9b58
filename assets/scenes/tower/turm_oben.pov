// The upper tower room: sofa, table with chairs, the bowl, the shelf.
#include "tower.inc"
View(OvL, OvAt, OvA)
