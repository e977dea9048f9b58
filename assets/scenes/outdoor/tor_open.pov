// The gate open: both leaves swung in, the passage with its steps going down.
#declare GateOpen = 1;
#include "outdoor.inc"
View(TorCam, TorCam + z, 60)
