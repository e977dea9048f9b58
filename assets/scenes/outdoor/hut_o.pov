// Looking up into the hut; a note piece sits under the ridge beam.
#include "outdoor.inc"
View(HutOCamL, HutOAt, 60)
// Under the roof only the meadow's glow lights the boards, flat and dim; a
// soft light from below, fading upwards, lets the planks and rafters read.
light_source { HutOCamL + <0.5, -0.8, -0.6> rgb <1, 0.92, 0.78> * 0.8 fade_distance 1.5 fade_power 1 }
