// Steps leading on down; a doorway at the right leads into the vault.
#include "vault.inc"
View(D2L, D2At, 60)
#debug concat("door ", str(DoorW, 0, 2), " x ", str(DoorH, 0, 2), " at ", vstr(3, DoorL, ", ", 0, 2), "\n")
ShowPx("right corner", D2 + <2.0, DoorY, D2End>)
