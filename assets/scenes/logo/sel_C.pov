// The selector picture of the note C.
#declare Letter = "C";
#include "selector.inc"
