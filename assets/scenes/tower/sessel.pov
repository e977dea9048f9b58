// The armchair.
#include "tower.inc"
View(ChairPos + vrotate(<0, 1.5, -2.4>, y * 205), ChairPos + y * 0.5, 60)
