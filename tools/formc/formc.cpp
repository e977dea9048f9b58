// formc: turns a window definition (.form) into the C++ part of its window
// class: one typed field per named object and the tables that bind fields and
// handlers by name. The window class derives from the generated base and
// declares its handlers; a handler the definition names but the class lacks
// leaves the class abstract, so the game does not compile.
//
//   formc <definition.form> <unit name> <out.h> <out.cpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Object {
  std::string name, cls;
};

struct Handler {
  std::string name, params, event;
};

// The header that declares each class a definition may name.
const std::map<std::string, std::string>& ClassHeaders() {
  static const std::map<std::string, std::string> m = {
      {"TImage", "platform/toolkit/extctrls.h"},   {"TLabel", "platform/toolkit/stdctrls.h"},
      {"TPanel", "platform/toolkit/extctrls.h"},   {"TButton", "platform/toolkit/stdctrls.h"},
      {"TBitBtn", "platform/toolkit/buttons.h"},   {"TTimer", "platform/toolkit/extctrls.h"},
      {"TPopupMenu", "platform/toolkit/menus.h"},  {"TMenuItem", "platform/toolkit/menus.h"},
      {"TMediaPlayer", "platform/toolkit/MPlayer.h"}, {"THotspot", "controls/HotSpot.h"},
      {"TTimerIterate", "controls/Timerit.h"},     {"TWavePlayer", "controls/WavePlay.h"},
      {"TLED", "controls/Led.h"},                  {"TLrsBmp", "controls/lrsbmp32.h"},
  };
  return m;
}

// Each event's handler parameters.
const std::map<std::string, std::string>& EventParams() {
  static const std::map<std::string, std::string> m = {
      {"OnClick", "TObject* Sender"},
      {"OnDblClick", "TObject* Sender"},
      {"OnCreate", "TObject* Sender"},
      {"OnDestroy", "TObject* Sender"},
      {"OnShow", "TObject* Sender"},
      {"OnHide", "TObject* Sender"},
      {"OnActivate", "TObject* Sender"},
      {"OnDeactivate", "TObject* Sender"},
      {"OnTimer", "TObject* Sender"},
      {"OnNotify", "TObject* Sender"},
      {"OnMouseMove", "TObject* Sender, TShiftState Shift, int X, int Y"},
      {"OnMouseDown", "TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y"},
      {"OnMouseUp", "TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y"},
      {"OnLastTick", "TObject* Sender, int iCurrentTick"},
  };
  return m;
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  std::exit(1);
}

void WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  if (in && old.str() == text) return;
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    std::cerr << "formc: cannot write " << path << "\n";
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: formc <definition.form> <unit> <out.h> <out.cpp>\n";
    return 2;
  }
  const std::string file = argv[1], unit = argv[2];
  std::ifstream in(file);
  if (!in) {
    std::cerr << "formc: cannot read " << file << "\n";
    return 1;
  }
  const std::regex object_re(R"(^\s*object\s+([A-Za-z_][A-Za-z0-9_]*)\s*:\s*([A-Za-z_][A-Za-z0-9_]*)\s*$)");
  const std::regex end_re(R"(^\s*end\s*$)");
  const std::regex event_re(R"(^\s*(On[A-Za-z]+)\s*=\s*([A-Za-z_][A-Za-z0-9_]*)\s*$)");

  Object root;
  std::vector<Object> fields;
  std::vector<Handler> handlers;
  std::map<std::string, size_t> handler_index;
  std::set<std::string> field_names;
  int depth = 0, n = 0;
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    ++n;
    if (std::regex_match(line, m, object_re)) {
      if (depth == 0) {
        if (!root.name.empty()) Fail(file, n, "a second window in one definition");
        root = {m[1], m[2]};
      } else {
        if (!ClassHeaders().count(m[2])) Fail(file, n, "unknown class " + m[2].str());
        if (!field_names.insert(m[1]).second) Fail(file, n, "the name " + m[1].str() + " is used twice");
        fields.push_back({m[1], m[2]});
      }
      ++depth;
    } else if (std::regex_match(line, end_re)) {
      if (--depth < 0) Fail(file, n, "end without object");
    } else if (std::regex_match(line, m, event_re)) {
      auto params = EventParams().find(m[1]);
      if (params == EventParams().end()) Fail(file, n, "unknown event " + m[1].str());
      auto [it, fresh] = handler_index.emplace(m[2], handlers.size());
      if (fresh) {
        handlers.push_back({m[2], params->second, m[1]});
      } else if (handlers[it->second].params != params->second) {
        Fail(file, n, m[2].str() + " is bound to events of different kinds");
      }
    }
  }
  if (root.name.empty() || depth != 0) Fail(file, n, "the definition is incomplete");

  const std::string base = root.cls + "Base";
  std::set<std::string> headers = {"platform/toolkit/form.h"};
  for (const Object& f : fields) headers.insert(ClassHeaders().at(f.cls));

  std::ostringstream h;
  h << "// Generated by formc from " << unit << ".form; do not edit.\n#pragma once\n#include <string>\n\n";
  for (const std::string& inc : headers) h << "#include \"" << inc << "\"\n";
  h << "\nclass " << root.cls << ";\nextern " << root.cls << "* " << root.name << ";\n\n";
  h << "// The fields and bindings of the window " << root.name << ", as its definition names them.\n";
  h << "class " << base << " : public TForm {\n public:\n";
  h << "  explicit " << base << "(TComponent* owner) : TForm(owner) {}\n";
  h << "  static const ClassInfo& StaticClass() {\n";
  h << "    static const ClassInfo info = FormClassInfo(\"" << root.cls << "\");\n    return info;\n  }\n";
  h << "  const ClassInfo& Class() const override { return StaticClass(); }\n\n";
  for (const Object& f : fields) h << "  " << f.cls << "* " << f.name << " = nullptr;\n";
  if (!handlers.empty()) h << "\n";
  for (const Handler& hd : handlers) h << "  virtual void " << hd.name << "(" << hd.params << ") = 0;\n";
  h << "\n  HandlerRef FindHandler(const std::string& n) const override;\n";
  h << "  void BindField(const std::string& n, TComponent* c) override;\n};\n";

  std::ostringstream c;
  c << "// Generated by formc from " << unit << ".form; do not edit.\n";
  c << "#include \"" << unit << "_form.h\"\n\n#include \"platform/toolkit/streaming.h\"\n\n";
  c << root.cls << "* " << root.name << " = nullptr;\n\n";
  c << "HandlerRef " << base << "::FindHandler(const std::string& n) const {\n";
  if (!handlers.empty()) c << "  auto* self = const_cast<" << base << "*>(this);\n";
  for (const Handler& hd : handlers) {
    c << "  if (n == \"" << hd.name << "\") return BindMethod(self, &" << base << "::" << hd.name << ");\n";
  }
  c << "  return {};\n}\n\n";
  c << "void " << base << "::BindField(const std::string& n, TComponent* c) {\n";
  for (const Object& f : fields) {
    c << "  if (n == \"" << f.name << "\") {\n    " << f.name << " = FieldCast<" << f.cls
      << ">(c, n);\n    return;\n  }\n";
  }
  c << "}\n";

  WriteIfChanged(argv[3], h.str());
  WriteIfChanged(argv[4], c.str());
  return 0;
}
