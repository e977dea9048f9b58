#pragma once
// Window definitions read into components and written back (the grammar is
// platform/definition/grammar.h). Nested objects are created in the order
// they stand; a picture property names a built-in picture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/classes.h"

class TReader {
 public:
  // `where` names the definition in error messages.
  TReader(std::string_view text, std::string where);

  // Reads the definition into an existing root component (a window) and all the
  // components it creates; then binds references and calls Loaded on each.
  void ReadRootComponent(TComponent* root);

  // Used by property readers.
  void BindHandler(const std::string& prop, const std::string& handler,
                   std::function<void(const HandlerRef&)> bind);
  void AddFixup(const std::string& component_name, std::function<void(TComponent*)> fix);
  TComponent* Root() const { return root_; }

 private:
  void Apply(const definition::Object& node, TComponent* obj, TComponent* parent_obj);
  void SetProperty(TPersistent* obj, const std::string& prop, const Value& v, int line);
  [[noreturn]] void Fail(int line, const std::string& what) const;

  std::string text_;
  std::string where_;
  TComponent* root_ = nullptr;
  std::vector<std::pair<std::string, std::function<void(TComponent*)>>> fixups_;
  std::vector<TComponent*> loaded_;
};

class TWriter {
 public:
  // The definition of root and everything it owns, with only the values that
  // differ from their defaults.
  static std::string WriteRootComponent(TComponent* root);
};

// Reads the built-in definition named `name` into root (see FindDefinition).
void ReadDefinition(TComponent* root, const std::string& name);

// The built-in definitions compiled into the program, by name ("Tor").
std::string_view FindDefinition(const std::string& name);
void RegisterDefinition(const std::string& name, std::string_view text);

using definition::FormatValue;

namespace props {

template <class T, class C>
PropInfo ComponentRef(std::string name, C* T::*member) {
  PropInfo p;
  p.name = name;
  p.read = [name, member](TPersistent* o, const Value& v, TReader& r) {
    T* obj = static_cast<T*>(o);
    std::string target = AsIdent(v, name);
    r.AddFixup(target, [obj, member, name, target](TComponent* c) {
      C* typed = dynamic_cast<C*>(c);
      if (!typed) throw EDefinitionError("Die Komponente " + target + " passt nicht zur Eigenschaft " + name);
      obj->*member = typed;
    });
  };
  p.write = [member](TPersistent* o) -> std::optional<Value> {
    C* c = static_cast<T*>(o)->*member;
    if (!c) return std::nullopt;
    return Value(Ident{c->Name});
  };
  return p;
}

}  // namespace props

// Looks a field's control up in the window being read and checks its type.
template <class C>
C* FieldCast(TComponent* c, const std::string& name) {
  C* typed = dynamic_cast<C*>(c);
  if (!typed) throw EDefinitionError("Das Feld " + name + " hat einen anderen Typ als " + c->ClassName());
  return typed;
}
