// The selector picture of the note A.
#declare Letter = "A";
#include "selector.inc"
