/*
 * Builds the German open error and returns it; throwing is left to the caller.
 */
#include "platform/core/errors.h"

EFOpenError FileOpenError(const std::string& name) {
  return EFOpenError("Datei " + name + " kann nicht geöffnet werden");
}
