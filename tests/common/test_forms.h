#pragma once
// Windows for toolkit tests: built from a definition given in the test, with
// handlers the test binds by name and an event log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/extctrls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/stdctrls.h"
#include "platform/toolkit/streaming.h"
#include "tests/common/headless_driver.h"

namespace testkit {

class TTestForm : public TForm {
 public:
  TTestForm(TComponent* owner, const std::string& cls) : TForm(owner) {
    info_.name = cls;
    info_.parent = &TForm::StaticClass();
  }
  const ClassInfo& Class() const override { return info_; }
  HandlerRef FindHandler(const std::string& n) const override {
    auto it = handlers.find(n);
    return it == handlers.end() ? HandlerRef{} : it->second;
  }
  template <class T = TControl>
  T* Get(const std::string& name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
  std::map<std::string, HandlerRef> handlers;

 private:
  ClassInfo info_;
};

// A log of events in the order they happened.
struct Log {
  std::vector<std::string> lines;
  void operator()(const std::string& s) { lines.push_back(s); }
  std::string joined() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  void clear() { lines.clear(); }
};

inline HandlerRef Notify(std::function<void(TObject*)> fn) { return HandlerRef::Make<void(TObject*)>(std::move(fn)); }

// Builds a window from a definition; form-level events are logged as
// "<Name>.OnShow" etc. when `log` is given.
inline TTestForm* MakeForm(const std::string& cls, const std::string& definition, Log* log = nullptr,
                           std::map<std::string, HandlerRef> handlers = {}) {
  auto* f = new TTestForm(Application, cls);
  f->handlers = std::move(handlers);
  for (const char* ev : {"FormShow", "FormActivate", "FormDeactivate", "FormCreate"}) {
    std::string e = ev;
    if (f->handlers.count(e)) continue;
    f->handlers[e] = Notify([log, f, e](TObject*) {
      if (log) (*log)(f->Name + "." + e.substr(4));
    });
  }
  if (!Application->MainForm) Application->MainForm = f;
  TReader(definition, cls).ReadRootComponent(f);
  f->DoCreate();
  return f;
}

// A room of the given size with the form events bound, and nothing in it.
inline std::string RoomDefinition(const std::string& name, const std::string& cls, int w = 640, int h = 480,
                                  const std::string& body = "", const std::string& extra = "") {
  return "object " + name + ": " + cls + "\n  BorderStyle = bsNone\n  Position = poScreenCenter\n" +
         "  ClientWidth = " + std::to_string(w) + "\n  ClientHeight = " + std::to_string(h) + "\n" + extra +
         "  OnShow = FormShow\n  OnActivate = FormActivate\n  OnDeactivate = FormDeactivate\n" + body + "end\n";
}

class ToolkitTest : public ::testing::Test {
 protected:
  plat::HeadlessDriver driver;
};

}  // namespace testkit
