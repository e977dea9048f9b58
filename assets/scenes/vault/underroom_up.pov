// Looking up at the opening in the vault's ceiling.
#include "vault.inc"
View(Oculus * <0.8, 0, 0.8> + <0, 1.6, 0>, Oculus + <0, 0.6, 0>, 60)
