// The selector picture of the note G.
#declare Letter = "G";
#include "selector.inc"
