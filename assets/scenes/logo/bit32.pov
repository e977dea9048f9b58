// "32-Bit" in light three-dimensional letters on the key colour, 77 x 32.
#include "view.inc"
camera { orthographic location <0, 0, -5> look_at <0, 0, 0> right x * 77 / 16 up y * 2 }
background { srgb <17, 0, 254> / 255 }
light_source { <-5, 6, -10> rgb 1.15 }
light_source { <3, -2, -6> rgb 0.3 shadowless }
#declare Label = text { ttf "cyrvetic.ttf" "32-Bit" 0.35, 0 }
object { Label
  translate -(min_extent(Label) + max_extent(Label)) * 0.5 scale 1.3 rotate y * 22 rotate x * -18
  texture { pigment { rgb <0.9, 0.88, 0.8> } finish { diffuse 0.7 specular 0.6 roughness 0.01 ambient 0.15 } } }
