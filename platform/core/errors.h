#pragma once
// The toolkit's exceptions: a class name and a German message.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  virtual const char* ClassName() const { return "Exception"; }
  std::string Message() const { return what(); }
};

#define PRALO_EXCEPTION(Name, Base)                                     \
  class Name : public Base {                                            \
   public:                                                              \
    using Base::Base;                                                   \
    const char* ClassName() const override { return #Name; }            \
  };

PRALO_EXCEPTION(EStreamError, Exception)
PRALO_EXCEPTION(EFOpenError, EStreamError)
PRALO_EXCEPTION(EReadError, EStreamError)
PRALO_EXCEPTION(EInvalidGraphic, Exception)
PRALO_EXCEPTION(EMCIDeviceError, Exception)
PRALO_EXCEPTION(EDefinitionError, Exception)
PRALO_EXCEPTION(EComponentError, Exception)

// "Datei %s kann nicht geöffnet werden" with the name as the game passed it.
EFOpenError FileOpenError(const std::string& name);
