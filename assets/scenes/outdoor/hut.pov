// The hut: a canopy on two posts.
#include "outdoor.inc"
View(HutCamL, HutAt, 60)
