// Two signposts: to the hut at the left, to the tower at the right.
#include "outdoor.inc"
View(SchilderCamL, SchilderAt, 60)
