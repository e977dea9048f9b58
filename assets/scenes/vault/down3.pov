// The vault with the sphere on its pedestal, seen from its entrance.
#include "vault.inc"
View(<0, 1.7, -VaultR + 0.2>, <0, 1.5, 0>, 60)
