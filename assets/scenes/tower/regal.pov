// The shelf; a note piece lies on one of its boards.
#include "tower.inc"
View(RegalL, RegalAt, 60)
