// The table with its two chairs.
#include "tower.inc"
View(TableC + <0.4, 1.6, -2.6>, TableC + y * 0.6, 60)
