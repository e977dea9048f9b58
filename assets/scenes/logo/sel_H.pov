// The selector picture of the note H.
#declare Letter = "H";
#include "selector.inc"
