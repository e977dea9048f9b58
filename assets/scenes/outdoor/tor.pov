// The gate with its note lock: four selector plates, four keys, the LED socket.
#declare GateOpen = 0;
#include "outdoor.inc"
View(TorCam, TorCam + z, 60)
