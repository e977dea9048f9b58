/*
 * Turns window definition text into live components and back again. For reading, the text is
 * looked up by name and parsed into a tree; Apply then walks that tree depth first, creating
 * components and setting their properties. References to other components wait in a list until the
 * whole tree exists, and Loaded runs last. Writing goes the other way, from the same property
 * tables to a tree that is formatted as text. Errors in a definition surface as EDefinitionError.
 */
#include "platform/toolkit/streaming.h"

#include <map>

namespace {

// The map is built on first use, so a registration made during static initialisation works
// whatever the order of the units.
std::map<std::string, std::string_view>& definitions() {
  static std::map<std::string, std::string_view> m;
  return m;
}

}  // namespace

// Only the view is stored: the characters must outlive the entry. Registering a name again
// replaces its text.
void RegisterDefinition(const std::string& name, std::string_view text) { definitions()[name] = text; }

// An unknown name gives an empty view, which ReadDefinition reports as missing; an empty
// registered text counts as missing too.
std::string_view FindDefinition(const std::string& name) {
  auto it = definitions().find(name);
  return it == definitions().end() ? std::string_view{} : it->second;
}

void ReadDefinition(TComponent* root, const std::string& name) {
  std::string_view text = FindDefinition(name);
  if (text.empty()) throw EDefinitionError("Keine Fensterdefinition für " + name + " gefunden");
  TReader(text, name).ReadRootComponent(root);
}

// ---- parsing -------------------------------------------------------------------

TReader::TReader(std::string_view text, std::string where) : text_(text), where_(std::move(where)) {}

void TReader::Fail(int line, const std::string& what) const {
  throw EDefinitionError("Fensterdefinition " + where_ + ", Zeile " + std::to_string(line) + ": " + what);
}

// Follows a dotted path one part per pass. For "Font.Height" the first pass finds "Font" and moves
// target to that sub-object, and the second finds "Height" there and hands the value to its
// reader.
void TReader::SetProperty(TPersistent* obj, const std::string& prop, const Value& v, int line) {
  TPersistent* target = obj;
  std::string rest = prop;
  try {
    for (;;) {
      size_t dot = rest.find('.');
      const PropInfo* p = target->Class().FindProp(dot == std::string::npos ? rest : rest.substr(0, dot));
      if (!p) Fail(line, "unbekannte Eigenschaft " + prop + " in " + target->Class().name);
      if (dot == std::string::npos) {
        if (!p->read) Fail(line, "die Eigenschaft " + prop + " kann nicht gesetzt werden");
        p->read(target, v, *this);
        return;
      }
      if (!p->sub) Fail(line, "die Eigenschaft " + rest.substr(0, dot) + " hat keine Untereigenschaften");
      target = p->sub(target);
      rest = rest.substr(dot + 1);
    }
  } catch (const EDefinitionError& e) {
    std::string msg = e.Message();
    // Fail's own messages already carry this prefix and a line, so they pass unchanged; errors
    // from property readers get both added here.
    if (msg.rfind("Fensterdefinition ", 0) == 0) throw;
    Fail(line, msg);
  }
}

namespace {

// Collects defined properties while reading one object.
class ReadFiler : public TFiler {
 public:
  ReadFiler(const std::string& name, const Value& v) : name_(name), value_(v) {}
  void DefineBinaryProperty(const std::string& name, std::function<void(const Binary&)> read,
                            std::function<Binary()>, bool) override {
    if (name != name_) return;
    const Binary* b = std::get_if<Binary>(&value_);
    if (!b) throw EDefinitionError("Die Eigenschaft " + name + " erwartet einen Datenblock");
    read(*b);
    handled = true;
  }
  bool handled = false;

 private:
  std::string name_;
  // A reference, so the filer must not outlive the value; Apply keeps it for one property only.
  const Value& value_;
};

}  // namespace

// Sets up one object, then its children. An object enters loaded_ before its children do, so
// Loaded later runs on parents first.
void TReader::Apply(const definition::Object& node, TComponent* obj, TComponent* parent_obj) {
  obj->ComponentState |= csLoading | csReading;
  loaded_.push_back(obj);
  obj->Name = node.name;
  if (parent_obj) obj->SetParentComponent(parent_obj);
  for (const auto& [prop, value, line] : node.props) {
    // Its parts are found by the name they were read under: no renaming, in
    // whatever letter case the property is written.
    if (SameIdent(prop, "Name")) {
      const auto* s = std::get_if<std::string>(&value);
      if (!s || *s != node.name) Fail(line, "Der Name " + (s ? *s : std::string("?")) + " passt nicht zum Objekt " + node.name);
      continue;
    }
    // Only a property missing from the class table is offered to DefineProperties. If nobody
    // handles it there, SetProperty below reports it as unknown.
    if (!obj->Class().FindProp(prop.substr(0, prop.find('.')))) {
      ReadFiler filer(prop, value);
      try {
        obj->DefineProperties(filer);
      } catch (const EDefinitionError& e) {
        Fail(line, e.Message());
      }
      if (filer.handled) continue;
    }
    SetProperty(obj, prop, value, line);
  }
  for (const definition::Object& child : node.children) {
    const ClassInfo* info = FindClassInfo(child.cls);
    if (!info || !info->create) Fail(child.line, "unbekannte Klasse " + child.cls);
    if (root_->FindComponent(child.name)) Fail(child.line, "doppelter Name " + child.name);
    TComponent* c = info->create(root_);
    // The name comes from the node because the component gets its own Name only inside Apply.
    root_->BindField(child.name, c);
    Apply(child, c, obj);
  }
}

void TReader::BindHandler(const std::string& prop, const std::string& handler,
                          std::function<void(const HandlerRef&)> bind) {
  // Looked up at once, without a fixup: handlers belong to the root, which exists before reading
  // starts.
  HandlerRef h = root_->FindHandler(handler);
  if (!h) throw EDefinitionError("unbekannte Methode " + handler + " für " + prop);
  bind(h);
}

// The named component may stand further down in the definition, so the lookup waits until all
// objects are created.
void TReader::AddFixup(const std::string& component_name, std::function<void(TComponent*)> fix) {
  fixups_.push_back({component_name, std::move(fix)});
}

// The order matters: create everything, bind references, then call Loaded. The lists are not
// cleared afterwards, so use a new reader for each read.
void TReader::ReadRootComponent(TComponent* root) {
  root_ = root;
  definition::Object top;
  try {
    top = definition::Parse(text_);
  } catch (const definition::SyntaxError& e) {
    Fail(e.line(), e.what());
  }
  if (top.cls != root->ClassName()) {
    Fail(top.line, "Klasse " + top.cls + " passt nicht zu " + root->ClassName());
  }
  Apply(top, root, nullptr);
  for (auto& [name, fix] : fixups_) {
    // A reference may name the root itself, so that is compared before its components are
    // searched.
    TComponent* c = name == root->Name ? root : root->FindComponent(name);
    if (!c) Fail(top.line, "unbekannte Komponente " + name);
    fix(c);
  }
  for (TComponent* c : loaded_) c->Loaded();
}

// ---- writing -----------------------------------------------------------------------

namespace {

class WriteFiler : public TFiler {
 public:
  explicit WriteFiler(definition::Object& out) : out_(out) {}
  void DefineBinaryProperty(const std::string& name, std::function<void(const Binary&)>,
                            std::function<Binary()> write, bool has_data) override {
    if (has_data) out_.props.push_back({name, write(), 0});
  }

 private:
  definition::Object& out_;
};

// Flattens sub-objects into the dotted names that SetProperty takes apart again. Name is left out
// because the object node carries it, and a writer that returns nothing, as for a null reference,
// adds no entry.
void WriteProps(definition::Object& out, TPersistent* obj, const std::string& prefix) {
  for (const PropInfo* p : obj->Class().AllProps()) {
    if (p->name == "Name") continue;
    if (p->sub) {
      WriteProps(out, p->sub(obj), prefix + p->name + ".");
      continue;
    }
    if (!p->write) continue;
    if (auto v = p->write(obj)) out.props.push_back({prefix + p->name, std::move(*v), 0});
  }
}

// Rebuilds the nesting from the root's flat component list: each call picks the components whose
// parent is obj. Those without a parent go directly under the root, so they are not lost.
definition::Object WriteObject(TComponent* root, TComponent* obj) {
  definition::Object out;
  out.name = obj->Name;
  out.cls = obj->ClassName();
  WriteProps(out, obj, "");
  WriteFiler filer(out);
  obj->DefineProperties(filer);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    TComponent* parent = c->GetParentComponent();
    if (parent == obj || (obj == root && parent == nullptr)) out.children.push_back(WriteObject(root, c));
  }
  return out;
}

}  // namespace

std::string TWriter::WriteRootComponent(TComponent* root) { return definition::Format(WriteObject(root, root)); }
