#include "shell/LoadU.h"
#include "shell/LoadU_form.inc"  // the window's binding tables, compiled in this unit

void Tloading::FormShow(TObject*) { Close(); }
