#include "shell/LoadU.h"

PRALO_FORM_INFO(Tloading)
Tloading* loading = nullptr;

HandlerRef Tloading::FindHandler(const std::string& n) const {
  auto* self = const_cast<Tloading*>(this);
  PRALO_HANDLER(FormShow)
  return {};
}

void Tloading::BindField(const std::string& n, TComponent* c) {
  auto* self = this;
  PRALO_FIELD(Image1)
}

void Tloading::FormShow(TObject*) { Close(); }
