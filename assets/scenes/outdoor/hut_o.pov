// Looking up into the hut; a note piece sits under the ridge beam.
#include "outdoor.inc"
View(HutOCamL, HutOAt, 60)
