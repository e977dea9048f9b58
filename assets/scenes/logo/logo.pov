// The splash logo, 372 x 217.
#include "logo.inc"
camera { location <0, -1.2, -7.6> look_at <0, 0.05, 0> angle 48 right x * 372 / 217 }
light_source { <-10, 12, -14> rgb 1.2 area_light <2, 0, 0>, <0, 2, 0>, 4, 4 adaptive 1 jitter orient circular }
light_source { <6, -3, -10> rgb 0.35 shadowless }
plane { z, 0.36 texture { T_Ground } }
object { Title
  translate -(min_extent(Title) + max_extent(Title)) * <0.5, 0.5, 0> scale <1.75, 1.75, 1>
  translate y * 0.15
  texture { T_Green } }
// a thin gold line under the title
box { <-3.0, -0.78, 0.2>, <3.0, -0.72, 0.36> texture { T_Brass } }
