// The selector picture of the note E.
#declare Letter = "E";
#include "selector.inc"
