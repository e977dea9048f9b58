// The open field with a green sphere on a post.
#include "outdoor.inc"
View(FliegerCamL, FliegerAt, 60)
