// Start scene: trees at the left, the gate in the middle, the fountain at the
// right. Its 632 x 472 window shows the middle of this 640 x 480 picture.
#declare GateOpen = 0;
#include "outdoor.inc"
View(<0.1, 2.2, -14.95>, <0.1, 2.2, 0>, 60)
ShowPx("door left", <-DoorW, 0, DoorZ>) ShowPx("door right top", <DoorW, Spring + DoorW, DoorZ>)
ShowPx("fountain", FountainPos) ShowPx("fountain top", FountainPos + <0, 1.75, 0>)
ShowPx("fountain front", FountainPos + <0, 0, -1.6>)
