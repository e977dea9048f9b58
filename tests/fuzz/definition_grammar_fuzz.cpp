// Feeds arbitrary bytes to the definition grammar alone, as formc and the
// toolkit's reader both use it: it parses them or raises SyntaxError, never
// anything worse, and what it parses is written out and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/definition/grammar.h"

namespace {

bool Same(const definition::Object& a, const definition::Object& b) {
  if (a.name != b.name || a.cls != b.cls || a.props.size() != b.props.size() || a.children.size() != b.children.size())
    return false;
  for (size_t i = 0; i < a.props.size(); ++i) {
    if (a.props[i].name != b.props[i].name || !(a.props[i].value == b.props[i].value)) return false;
  }
  for (size_t i = 0; i < a.children.size(); ++i) {
    if (!Same(a.children[i], b.children[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  definition::Object tree;
  try {
    tree = definition::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const definition::SyntaxError&) {
    return 0;
  }
  // A definition read once reads back the same after writing; a writer that
  // wrote what the grammar refuses throws here.
  if (!Same(tree, definition::Parse(definition::Format(tree)))) std::abort();
  return 0;
}
