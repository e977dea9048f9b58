// The fountain close up.
#include "outdoor.inc"
View(FountainPos + <-1.2, 2.3, -4.6>, FountainPos + <0, 0.8, 0>, 60)
