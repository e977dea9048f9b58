/*
 * Turns window definitions into live components and back into text. Reading goes in stages: the
 * lexer and Parse build a tree of nodes, Apply creates the components and sets their properties in
 * text order, then the collected references are resolved and Loaded is called on each component.
 * Errors surface as EDefinitionError, with the definition's name and a line added on the way out.
 * Writing walks the same property tables and filer hook in the other direction, so a new kind of
 * value needs both a branch in ReadValue and one in FormatValue.
 */
#include "platform/toolkit/streaming.h"

#include <cctype>
#include <map>

namespace {

// A local static is built on first use, so definitions can be registered from static initialisers
// in other source files whatever their order.
std::map<std::string, std::string_view>& definitions() {
  static std::map<std::string, std::string_view> m;
  return m;
}

}  // namespace

// Only a view of the text is stored, so the characters must outlive the registry. Registering a
// name again replaces its earlier text.
void RegisterDefinition(const std::string& name, std::string_view text) { definitions()[name] = text; }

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

struct TReader::Node {
  // A node keeps line numbers because properties are applied only after the whole text is parsed,
  // and errors must still point at their source line.
  std::string name, cls;
  int line = 0;
  std::vector<std::pair<std::string, std::pair<Value, int>>> props;  // name, value, line
  std::vector<Node> children;
};

TReader::TReader(std::string_view text, std::string where) : text_(text), where_(std::move(where)) {}

void TReader::Fail(int line, const std::string& what) const {
  throw EDefinitionError("Fensterdefinition " + where_ + ", Zeile " + std::to_string(line) + ": " + what);
}

namespace {

// Scanner over a string it only refers to, which must outlive it. Lines are counted in SkipSpace
// alone, so no other method may step over a newline.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) {}
  int line() const { return line_; }

  void SkipSpace() {
    while (p_ < s_.size()) {
      char c = s_[p_];
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '/') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else {
        break;
      }
    }
  }
  bool AtEnd() {
    SkipSpace();
    return p_ >= s_.size();
  }
  // Skips blanks and comments first, and gives '\0' at the end of the text.
  char Peek() {
    SkipSpace();
    return p_ < s_.size() ? s_[p_] : '\0';
  }
  bool Accept(char c) {
    if (Peek() == c) {
      ++p_;
      return true;
    }
    return false;
  }
  static bool IdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '.'; }
  // Dots count as part of a word, so a property path such as A.B arrives in one piece. The result
  // is empty when the next character cannot belong to a word.
  std::string Word() {
    SkipSpace();
    size_t b = p_;
    while (p_ < s_.size() && IdentChar(s_[p_])) ++p_;
    return s_.substr(b, p_ - b);
  }
  // Reads one value; returns false with `err` on a syntax error.
  bool ReadValue(Value& out, std::string& err) {
    char c = Peek();
    if (c == '-' || std::isdigit((unsigned char)c)) {
      bool neg = Accept('-');
      size_t b = p_;
      while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
      // At most 18 digits are taken: any such number fits int64_t, so stoll cannot overflow. No
      // blank is skipped after the minus sign, so "- 5" is an error.
      if (b == p_ || (p_ - b) > 18) {
        err = "Zahl erwartet";
        return false;
      }
      int64_t v = std::stoll(s_.substr(b, p_ - b));
      out = neg ? -v : v;
      return true;
    }
    if (c == '\'' || c == '#') return ReadString(out, err);
    if (c == '[') {
      ++p_;
      SetValue set;
      // The closing bracket is tested before each name, so [] gives an empty set and a comma just
      // before the bracket is accepted.
      while (!Accept(']')) {
        std::string w = Word();
        if (w.empty()) {
          err = "Name oder ] erwartet";
          return false;
        }
        set.push_back(w);
        if (Peek() != ']' && !Accept(',')) {
          err = ", oder ] erwartet";
          return false;
        }
      }
      out = set;
      return true;
    }
    if (c == '{') {
      ++p_;
      Binary bytes;
      // Holds the first digit of a pair, or -1 between pairs: 4F sets it to 4, then stores 4 * 16
      // + 15 = 79. Blanks and line breaks may stand anywhere between digits.
      int half = -1;
      for (;;) {
        SkipSpace();
        if (p_ >= s_.size()) {
          err = "} fehlt";
          return false;
        }
        char h = s_[p_++];
        if (h == '}') break;
        int d = std::isdigit((unsigned char)h) ? h - '0'
                : (h >= 'A' && h <= 'F')      ? h - 'A' + 10
                : (h >= 'a' && h <= 'f')      ? h - 'a' + 10
                                              : -1;
        if (d < 0) {
          err = "Hexadezimalziffer erwartet";
          return false;
        }
        if (half < 0) {
          half = d;
        } else {
          bytes.push_back(uint8_t(half * 16 + d));
          half = -1;
        }
      }
      if (half >= 0) {
        err = "ungerade Zahl von Hexadezimalziffern";
        return false;
      }
      out = bytes;
      return true;
    }
    std::string w = Word();
    if (w.empty()) {
      err = "Wert erwartet";
      return false;
    }
    if (w == "True" || w == "true") {
      out = true;
    } else if (w == "False" || w == "false") {
      out = false;
    } else {
      out = Ident{w};
    }
    return true;
  }

 private:
  // Joins adjacent quoted pieces and # codes into one text: 'a'#10'b' is a, a line feed, b. Peek
  // skips blanks between pieces, so a long text may continue on the next line; inside quotes
  // characters are taken raw, which keeps spaces and // intact.
  bool ReadString(Value& out, std::string& err) {
    std::string text;
    for (;;) {
      char c = Peek();
      if (c == '\'') {
        ++p_;
        for (;;) {
          if (p_ >= s_.size() || s_[p_] == '\n') {
            err = "Text ohne Ende";
            return false;
          }
          if (s_[p_] == '\'') {
            // A doubled quote stands for one quote, so 'it''s' reads as it's; a single one closes
            // the piece.
            if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
              text += '\'';
              p_ += 2;
              continue;
            }
            ++p_;
            break;
          }
          text += s_[p_++];
        }
      } else if (c == '#') {
        ++p_;
        size_t b = p_;
        while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
        if (b == p_ || p_ - b > 3) {
          err = "Zeichencode erwartet";
          return false;
        }
        int code = std::stoi(s_.substr(b, p_ - b));
        if (code > 255) {
          err = "Zeichencode zu groß";
          return false;
        }
        // The code becomes one raw byte; it is not encoded as UTF-8.
        text += char(code);
      } else {
        break;
      }
    }
    out = text;
    return true;
  }

  const std::string& s_;
  size_t p_ = 0;
  int line_ = 1;
};

}  // namespace

// Checks the nesting and fills `out` only on success. The words object and end are matched in
// exactly this case and cannot serve as property names.
void TReader::Parse(std::vector<Node>& out) {
  Lexer lx(text_);
  std::vector<Node*> stack;
  std::vector<Node> roots;
  while (!lx.AtEnd()) {
    int line = lx.line();
    std::string w = lx.Word();
    if (w.empty()) Fail(lx.line(), "unerwartetes Zeichen '" + std::string(1, lx.Peek()) + "'");
    if (w == "object") {
      Node n;
      n.line = line;
      n.name = lx.Word();
      if (!lx.Accept(':')) Fail(line, ": nach dem Objektnamen erwartet");
      n.cls = lx.Word();
      if (n.name.empty() || n.cls.empty()) Fail(line, "Objektname und Klasse erwartet");
      if (n.name.find('.') != std::string::npos) Fail(line, "Ungültiger Objektname " + n.name);
      std::vector<Node>& list = stack.empty() ? roots : stack.back()->children;
      list.push_back(std::move(n));
      // This pointer into a vector stays valid because only the innermost open object's child list
      // grows, or `roots` while nothing is open, and no object on the stack lives in the list
      // being grown.
      stack.push_back(&list.back());
    } else if (w == "end") {
      if (stack.empty()) Fail(line, "end ohne object");
      stack.pop_back();
    } else {
      if (stack.empty()) Fail(line, "Eigenschaft außerhalb eines Objekts");
      if (!lx.Accept('=')) Fail(line, "= nach " + w + " erwartet");
      Value v;
      std::string err;
      if (!lx.ReadValue(v, err)) Fail(lx.line(), err);
      stack.back()->props.push_back({w, {std::move(v), line}});
    }
  }
  if (!stack.empty()) Fail(lx.line(), "end fehlt für " + stack.back()->name);
  if (roots.size() != 1) Fail(lx.line(), "genau ein Wurzelobjekt erwartet");
  out = std::move(roots);
}

// Walks a dotted path: for A.B it finds A, moves to the object that A's `sub` returns and sets B
// there. Only the last part needs a reader.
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
    // Fail throws inside this try as well, so a message that already has the prefix passes
    // unchanged; one from a property reader gains the definition's name and line here.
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
    // The object offers its binary properties one after another; only the one asked for is read,
    // and `handled` tells Apply whether it was there.
    if (name != name_) return;
    const Binary* b = std::get_if<Binary>(&value_);
    if (!b) throw EDefinitionError("Die Eigenschaft " + name + " erwartet einen Datenblock");
    read(*b);
    handled = true;
  }
  bool handled = false;

 private:
  std::string name_;
  const Value& value_;
};

}  // namespace

// Handles an object before its children: parent link first, then properties, then nested objects.
// Every created component is owned by the root, however deep it stands; nesting decides only the
// parent.
void TReader::Apply(const Node& node, TComponent* obj, TComponent* parent_obj) {
  obj->ComponentState |= csLoading | csReading;
  loaded_.push_back(obj);
  obj->Name = node.name;
  if (parent_obj) obj->SetParentComponent(parent_obj);
  for (const auto& [prop, vl] : node.props) {
    const auto& [value, line] = vl;
    // Its parts are found by the name they were read under: no renaming.
    if (prop == "Name") {
      const auto* s = std::get_if<std::string>(&value);
      if (!s || *s != node.name) Fail(line, "Der Name " + (s ? *s : std::string("?")) + " passt nicht zum Objekt " + node.name);
      continue;
    }
    // Names missing from the property table are offered to DefineProperties. If nothing there
    // takes the name, SetProperty below reports it as unknown.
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
  for (const Node& child : node.children) {
    const ClassInfo* info = FindClassInfo(child.cls);
    if (!info || !info->create) Fail(child.line, "unbekannte Klasse " + child.cls);
    // Names must be unique in the whole window, not just among siblings, because references and
    // fields are looked up by name at the root.
    if (root_->FindComponent(child.name)) Fail(child.line, "doppelter Name " + child.name);
    TComponent* c = info->create(root_);
    root_->BindField(child.name, c);
    Apply(child, c, obj);
  }
}

void TReader::BindHandler(const std::string& prop, const std::string& handler,
                          std::function<void(const HandlerRef&)> bind) {
  // Handlers are sought on the root, whichever component the property belongs to.
  HandlerRef h = root_->FindHandler(handler);
  if (!h) throw EDefinitionError("unbekannte Methode " + handler + " für " + prop);
  bind(h);
}

// A reference may name a component that stands further down in the text, so `fix` waits until all
// of them exist.
void TReader::AddFixup(const std::string& component_name, std::function<void(TComponent*)> fix) {
  fixups_.push_back({component_name, std::move(fix)});
}

// Syntax and root class are checked before the root is changed; a later error can leave it partly
// built. The fixup and loaded lists are not emptied, so use a new reader for each read.
void TReader::ReadRootComponent(TComponent* root) {
  root_ = root;
  std::vector<Node> roots;
  Parse(roots);
  const Node& top = roots.front();
  if (top.cls != root->ClassName()) {
    Fail(top.line, "Klasse " + top.cls + " passt nicht zu " + root->ClassName());
  }
  Apply(top, root, nullptr);
  for (auto& [name, fix] : fixups_) {
    TComponent* c = name == root->Name ? root : root->FindComponent(name);
    if (!c) Fail(top.line, "unbekannte Komponente " + name);
    fix(c);
  }
  // Runs last, so Loaded sees resolved references; parents come before their children.
  for (TComponent* c : loaded_) c->Loaded();
}

// ---- writing -----------------------------------------------------------------------

std::string FormatValue(const Value& v, int indent) {
  struct Visitor {
    int indent;
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const std::string& s) const {
      std::string out;
      bool open = false;
      // Unsigned, so that UTF-8 bytes from 128 up are not taken for negative control codes and
      // stay inside the quotes.
      for (unsigned char c : s) {
        if (c < 32 || c == 127) {
          if (open) out += '\'';
          open = false;
          // The quote is closed around a code and reopened after it: a, line feed, b becomes
          // 'a'#10'b', and a digit that follows cannot run into the code.
          out += '#' + std::to_string(int(c));
        } else {
          if (!open) out += '\'';
          open = true;
          if (c == '\'') out += '\'';
          out += char(c);
        }
      }
      if (open) out += '\'';
      if (out.empty()) out = "''";
      return out;
    }
    std::string operator()(const Ident& id) const { return id.name; }
    std::string operator()(const SetValue& set) const {
      std::string out = "[";
      for (size_t i = 0; i < set.size(); ++i) out += (i ? ", " : "") + set[i];
      return out + "]";
    }
    std::string operator()(const Binary& b) const {
      static const char* hex = "0123456789ABCDEF";
      std::string out = "{";
      for (size_t i = 0; i < b.size(); ++i) {
        // Starts a new row every 32 bytes, so 40 bytes give rows of 32 and 8.
        if (i % 32 == 0) out += "\n" + std::string(size_t(indent + 2), ' ');
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
      }
      return out + "}";
    }
  };
  return std::visit(Visitor{indent}, v);
}

namespace {

class WriteFiler : public TFiler {
 public:
  WriteFiler(std::string& out, int indent) : out_(out), indent_(indent) {}
  void DefineBinaryProperty(const std::string& name, std::function<void(const Binary&)>,
                            std::function<Binary()> write, bool has_data) override {
    if (!has_data) return;
    out_ += std::string(size_t(indent_), ' ') + name + " = " + FormatValue(write(), indent_) + "\n";
  }

 private:
  std::string& out_;
  int indent_;
};

void WriteProps(std::string& out, TPersistent* obj, const std::string& prefix, int indent) {
  for (const PropInfo* p : obj->Class().AllProps()) {
    // The name already stands in the object's header line.
    if (p->name == "Name") continue;
    // A property with parts is written as its parts, the prefix growing at each level, and has no
    // line of its own.
    if (p->sub) {
      WriteProps(out, p->sub(obj), prefix + p->name + ".", indent);
      continue;
    }
    if (!p->write) continue;
    if (auto v = p->write(obj)) {
      out += std::string(size_t(indent), ' ') + prefix + p->name + " = " + FormatValue(*v, indent) + "\n";
    }
  }
}

void WriteObject(std::string& out, TComponent* root, TComponent* obj, int indent) {
  const std::string pad(size_t(indent), ' ');
  out += pad + "object " + obj->Name + ": " + obj->ClassName() + "\n";
  WriteProps(out, obj, "", indent + 2);
  WriteFiler filer(out, indent + 2);
  obj->DefineProperties(filer);
  // Ownership is flat, so the root's whole list is searched for the children of each object.
  // Components without a parent go under the root, and siblings keep their order in that list.
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    TComponent* parent = c->GetParentComponent();
    if (parent == obj || (obj == root && parent == nullptr)) WriteObject(out, root, c, indent + 2);
  }
  out += pad + "end\n";
}

}  // namespace

std::string TWriter::WriteRootComponent(TComponent* root) {
  std::string out;
  WriteObject(out, root, root, 0);
  return out;
}
