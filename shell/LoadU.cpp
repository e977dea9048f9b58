/*
 * Closes the loading window from its own show handler.
 */
#include "shell/LoadU.h"

void Tloading::FormShow(TObject*) { Close(); }
