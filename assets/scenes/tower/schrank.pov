// The cupboard; a note piece lies on the floor before it.
#include "tower.inc"
View(SchrankL, SchrankAt, 60)
