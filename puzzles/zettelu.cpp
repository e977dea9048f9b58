#include "puzzles/zettelu.h"

PRALO_FORM_INFO(Tzettel)
Tzettel* zettel = nullptr;

HandlerRef Tzettel::FindHandler(const std::string&) const { return {}; }

void Tzettel::BindField(const std::string&, TComponent*) {}
