// The sofa.
#include "tower.inc"
View(SofaPos + vrotate(<0.2, 1.5, -3.0>, y * SofaAng), SofaPos + y * 0.5, 60)
