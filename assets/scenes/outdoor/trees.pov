// Three trees; a note piece lies at the foot of the middle one.
#include "outdoor.inc"
View(TreesCamL, TreesAt, 60)
