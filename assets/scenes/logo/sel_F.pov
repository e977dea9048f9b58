// The selector picture of the note F.
#declare Letter = "F";
#include "selector.inc"
