// The film of the field: from the green sphere the view rises and flies over
// the hut and the tower to the gate. Rendered as an animation, clock 0..1.
#declare SoftSun = 0;
#include "../outdoor/outdoor.inc"
#declare Path = spline { natural_spline
  0.0, KugelC + <0.6, 0.3, 3.2>,
  0.15, KugelC + <0.3, 2.5, -1.0>,
  0.4, HutPos + <-8, 12, -22>,
  0.7, TowerPos + <-14, 16, -22>,
  1.0, <0.1, 7.0, -24> }
// The view turns from the meadow beyond the sphere to the hut as it rises,
// sweeping round at a distance: an aim that came close to the camera would
// tip the view down into the grass.
#declare Aim = spline { natural_spline
  0.0, KugelC,
  0.15, KugelC + <40, 5, -34>,
  0.4, HutPos + <0, 2, 0>,
  0.7, TowerPos + <0, 6, 0>,
  1.0, <0, 2.5, 0> }
View(Path(clock), Aim(clock), 60)
