// The splash film: the letter P of the logo turning once. Animation, clock 0..1.
#include "../logo/logo.inc"
camera { location <0, 0.3, -6> look_at <0, 0, 0> angle 40 }
light_source { <-8, 10, -12> rgb 1.2 }
light_source { <6, -2, -8> rgb 0.4 shadowless }
background { srgb <74, 0, 255> / 255 }
#declare P = text { ttf "timrom.ttf" "P" 0.15, 0 }
object { P
  translate -(min_extent(P) + max_extent(P)) / 2
  scale 3
  rotate y * 360 * clock
  texture { T_Green } }
