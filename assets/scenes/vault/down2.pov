// Steps leading on down; a doorway at the right leads into the vault.
#include "vault.inc"
View(D2L, D2At, 60)
