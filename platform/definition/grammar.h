#pragma once
// The grammar of window definitions, on its own: text in, a tree of objects
// with their properties out. The build's generator of window bindings and the
// toolkit's reader both read definitions through it, so the two can never
// accept different files. No dependencies beyond the standard library.
//
//   object Tor: TTor          // comments run to the end of the line
//     ClientWidth = 640
//     OnActivate = FormActivate
//     object Image1: TImage
//       Picture = 'ROOM_Tor'
//     end
//   end
//
// Values: numbers, True/False, 'text' (with '' and #nn), names, [sets],
// {hex bytes}.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace definition {

struct Ident {
  std::string name;
  bool operator==(const Ident&) const = default;
};
using SetValue = std::vector<std::string>;
using Binary = std::vector<uint8_t>;
using Value = std::variant<int64_t, bool, std::string, Ident, SetValue, Binary>;

struct Property {
  std::string name;  // may name a sub-property: Font.Name
  Value value;
  int line = 0;
};

struct Object {
  std::string name, cls;
  int line = 0;
  std::vector<Property> props;
  std::vector<Object> children;  // in the order they stand
};

// A definition that breaks the grammar: the line and what is wrong there.
class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads a definition of exactly one root object; throws SyntaxError.
Object Parse(std::string_view text);

// Names compare without regard to letter case, as the reader looks them up.
bool SameName(std::string_view a, std::string_view b);

// The text of a definition as Parse reads it back, two spaces a level.
std::string Format(const Object& root);

// The textual form of a single value, as a writer stores it; indent is the
// column of the property, for the lines of a long data block.
std::string FormatValue(const Value& v, int indent);

}  // namespace definition
