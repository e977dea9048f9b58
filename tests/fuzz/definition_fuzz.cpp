// Feeds arbitrary bytes to the window definition reader: it reads them or
// raises EDefinitionError, never anything worse.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/toolkit/streaming.h"

namespace {

// Carries properties of seven kinds (number, flag, text, enumeration, event, component reference,
// binary data), so that fuzzed bytes can reach the reader's handling of each one.
class TFuzzPart : public TComponent {
 public:
  explicit TFuzzPart(TComponent* owner) : TComponent(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  int64_t Number = 0;
  bool Flag = false;
  std::string Text;
  int Kind = 0;
  Event<void(TObject*)> OnPoke;
  TFuzzPart* Other = nullptr;
  Binary Data;
  // Data has no entry in the property list: it is streamed by a reading and a writing callback.
  // The last argument reports whether there is anything to write, and is false for empty Data.
  void DefineProperties(TFiler& f) override {
    f.DefineBinaryProperty("Data", [this](const Binary& b) { Data = b; }, [this] { return Data; }, !Data.empty());
  }
};

// The table is built on the first call and kept for the life of the process, so the address handed
// to RegisterClassInfo stays valid.
const ClassInfo& TFuzzPart::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TFuzzPart";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TFuzzPart>();
    // The defaults 0, false and 0 equal the member initialisers above. Keep them in step: a value
    // left out of the text because it is the default must read back as the same value.
    i.props = {props::Int<TFuzzPart>("Number", [](TFuzzPart* p) { return p->Number; },
                                     [](TFuzzPart* p, int64_t v) { p->Number = v; }, 0),
               props::Bool<TFuzzPart>("Flag", [](TFuzzPart* p) { return p->Flag; },
                                      [](TFuzzPart* p, bool v) { p->Flag = v; }, false),
               props::Str<TFuzzPart>("Text", [](TFuzzPart* p) { return p->Text; },
                                     [](TFuzzPart* p, const std::string& s) { p->Text = s; }),
               props::Enum<TFuzzPart>("Kind", {"kA", "kB", "kC"}, [](TFuzzPart* p) { return p->Kind; },
                                      [](TFuzzPart* p, int v) { p->Kind = v; }, 0),
               props::EventProp<TFuzzPart>("OnPoke", &TFuzzPart::OnPoke),
               props::ComponentRef<TFuzzPart, TFuzzPart>("Other", &TFuzzPart::Other)};
    return i;
  }();
  return info;
}

// The root inherits the properties through its parent link. It sets no creator of its own, since
// the fuzz target constructs it directly.
class TFuzzRoot : public TFuzzPart {
 public:
  explicit TFuzzRoot(TComponent* owner) : TFuzzPart(owner) {}
  const ClassInfo& Class() const override {
    static const ClassInfo info = [] {
      ClassInfo i;
      i.name = "TFuzzRoot";
      i.parent = &TFuzzPart::StaticClass();
      return i;
    }();
    return info;
  }
  // Resolves event names from the input: "Poke" gives a handler that does nothing, any other name
  // an empty reference.
  HandlerRef FindHandler(const std::string& n) const override {
    if (n == "Poke") return HandlerRef::Make<void(TObject*)>([](TObject*) {});
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser registers the class once per process, however often the fuzzer calls
  // in.
  static const bool registered = (RegisterClassInfo(&TFuzzPart::StaticClass()), true);
  (void)registered;
  TFuzzRoot root(nullptr);
  try {
    TReader(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz").ReadRootComponent(&root);
    // What was read writes back and reads again the same.
    std::string text = TWriter::WriteRootComponent(&root);
    TFuzzRoot again(nullptr);
    TReader(text, "again").ReadRootComponent(&again);
    // The written texts are compared, not the input, which may spell the same values differently.
    // A trap is no exception, so the catch below cannot swallow a mismatch.
    if (TWriter::WriteRootComponent(&again) != text) __builtin_trap();
  } catch (const EDefinitionError&) {
  }
  return 0;
}
