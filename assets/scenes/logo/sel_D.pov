// The selector picture of the note D.
#declare Letter = "D";
#include "selector.inc"
