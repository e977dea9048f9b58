// The passage below the gate; the doorway ahead leads on.
#include "vault.inc"
View(D1L, D1At, 60)
