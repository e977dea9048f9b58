// Start scene with the gate open.
#declare GateOpen = 1;
#include "outdoor.inc"
View(<0.1, 2.2, -14.95>, <0.1, 2.2, 0>, 60)
