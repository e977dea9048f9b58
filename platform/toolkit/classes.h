#pragma once
// Objects, components, memory streams and the published-property tables that
// window definitions are read from and written to.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/datafile.h"
#include "platform/core/errors.h"
#include "platform/definition/grammar.h"

class TObject;
class TPersistent;
class TComponent;
class TReader;
class TWriter;
class TFiler;

using TNotifyEvent = std::function<void(TObject* sender)>;

class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};

// ---- values as they stand in a definition ---------------------------------

using definition::Binary;
using definition::Ident;
using definition::SetValue;
using definition::Value;

// ---- handler tables: event names bind to methods of the root window ------

// A handler method of a window, kept type-erased; events ask for their own
// signature and refuse another.
class HandlerRef {
 public:
  template <class Sig>
  static HandlerRef Make(std::function<Sig> fn) {
    HandlerRef h;
    h.holder_ = std::make_shared<Holder<Sig>>(std::move(fn));
    return h;
  }
  template <class Sig>
  const std::function<Sig>* As() const {
    auto* p = dynamic_cast<Holder<Sig>*>(holder_.get());
    return p ? &p->fn : nullptr;
  }
  explicit operator bool() const { return bool(holder_); }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <class Sig>
  struct Holder : Base {
    explicit Holder(std::function<Sig> f) : fn(std::move(f)) {}
    std::function<Sig> fn;
  };
  std::shared_ptr<Base> holder_;
};

// ---- published properties -------------------------------------------------

struct PropInfo {
  std::string name;
  // Reads the value from a definition; throws EDefinitionError on a wrong type.
  std::function<void(TPersistent* obj, const Value& v, TReader& r)> read;
  // The value to write, or nothing when it is not stored (equal to its default).
  std::function<std::optional<Value>(TPersistent* obj)> write;
  // For nested objects such as Font: the sub-object whose properties follow a dot.
  std::function<TPersistent*(TPersistent* obj)> sub;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* parent = nullptr;
  std::function<TComponent*(TComponent* owner)> create;  // empty for abstract classes
  std::vector<PropInfo> props;

  const PropInfo* FindProp(const std::string& prop) const;
  bool InheritsFrom(const ClassInfo& other) const;
  // Every property, the ancestors' first.
  std::vector<const PropInfo*> AllProps() const;
};

// The registry of classes that definitions may name.
void RegisterClassInfo(const ClassInfo* info);
const ClassInfo* FindClassInfo(const std::string& name);
// Names of properties, components and set elements ignore case, as the definitions' language does.
bool SameIdent(const std::string& a, const std::string& b);

class TPersistent : public TObject {
 public:
  const char* ClassName() const override { return Class().name.c_str(); }
  static const ClassInfo& StaticClass();
  virtual const ClassInfo& Class() const { return StaticClass(); }
  // Extra stored properties with their own data (such as raw sound bytes).
  virtual void DefineProperties(TFiler& filer) {}
};

// ---- components -------------------------------------------------------------

enum TComponentStateFlag : unsigned { csLoading = 1, csReading = 2, csDesigning = 4, csDestroying = 8 };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  std::string Name;
  int Tag = 0;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int i) const { return components_.at(size_t(i)); }
  TComponent* FindComponent(const std::string& name) const;
  unsigned ComponentState = 0;

  // After the whole definition has been read.
  virtual void Loaded() { ComponentState &= ~unsigned(csLoading | csReading); }

  // Handlers a definition may bind by name; windows register their methods.
  virtual HandlerRef FindHandler(const std::string& name) const { return {}; }
  // The published field a definition's child object fills, if the class has one.
  virtual void BindField(const std::string& name, TComponent* child) {}

  // The object a definition nests this one in (a control's parent); nullptr
  // for components that stand directly in their window.
  virtual void SetParentComponent(TComponent* parent) {}
  virtual TComponent* GetParentComponent() const { return nullptr; }

  void InsertComponent(TComponent* c);
  // Frees the owned components; classes whose members the children still
  // use call it first thing in their destructor.
  void DestroyComponents();
  void RemoveComponent(TComponent* c);

 private:
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

// ---- streams ---------------------------------------------------------------

// A loaded file stays in its file until its bytes are asked for: a sound
// that only plays is read from the file as it plays.
class TMemoryStream : public TObject {
 public:
  const char* ClassName() const override { return "TMemoryStream"; }
  int64_t Size() const { return file_ ? int64_t(file_->size()) : int64_t(data_->size()); }
  void SetSize(int64_t n) { Own().resize(size_t(n)); if (pos_ > n) pos_ = n; }
  int64_t Position() const { return pos_; }
  void SetPosition(int64_t p) { pos_ = p < 0 ? 0 : p; }
  const uint8_t* Memory() const { return Loaded().data(); }
  // Writable bytes; a stream that handed them out shares them no more.
  uint8_t* Memory() {
    exposed_ = true;
    return Own().data();
  }
  const std::vector<uint8_t>& Bytes() const { return Loaded(); }
  void Clear() {
    file_.reset();
    if (data_.use_count() > 1) data_ = std::make_shared<std::vector<uint8_t>>();
    data_->clear();
    pos_ = 0;
  }
  int64_t Read(void* buf, int64_t count);
  int64_t Write(const void* buf, int64_t count);
  // Raises EFOpenError with the name as given. The content is read when it
  // is first used.
  void LoadFromFile(const std::string& name);
  void Assign(std::vector<uint8_t> bytes) {
    file_.reset();
    data_ = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    exposed_ = false;
    pos_ = 0;
  }
  // The bytes as they are now, for a reader that may outlive them (a sound
  // that plays on): no copy while the stream is not changed meanwhile; a
  // change then goes to a copy of the stream's own.
  std::shared_ptr<const plat::ByteSource> Share() const;

 private:
  const std::vector<uint8_t>& Loaded() const;
  std::vector<uint8_t>& Own() {
    Loaded();
    if (data_.use_count() > 1) data_ = std::make_shared<std::vector<uint8_t>>(*data_);
    return *data_;
  }
  mutable std::shared_ptr<const plat::DataFile> file_;  // not yet read into data_
  mutable std::shared_ptr<std::vector<uint8_t>> data_ = std::make_shared<std::vector<uint8_t>>();
  int64_t pos_ = 0;
  bool exposed_ = false;
};

// ---- defined properties -------------------------------------------------------

class TFiler {
 public:
  virtual ~TFiler() = default;
  // A raw-byte property: read fills from a block, write gives the block to store.
  virtual void DefineBinaryProperty(const std::string& name,
                                    std::function<void(const Binary&)> read,
                                    std::function<Binary()> write, bool has_data) = 0;
};

// ---- helpers that build property tables ------------------------------------

namespace props {

[[noreturn]] void WrongType(const std::string& prop, const char* expected);

int64_t AsInt(const Value& v, const std::string& prop);
bool AsBool(const Value& v, const std::string& prop);
std::string AsString(const Value& v, const std::string& prop);
std::string AsIdent(const Value& v, const std::string& prop);

template <class T>
PropInfo Int(std::string name, int64_t (*get)(T*), void (*set)(T*, int64_t),
             std::optional<int64_t> def) {
  PropInfo p;
  p.name = name;
  p.read = [name, set](TPersistent* o, const Value& v, TReader&) { set(static_cast<T*>(o), AsInt(v, name)); };
  p.write = [get, def](TPersistent* o) -> std::optional<Value> {
    int64_t x = get(static_cast<T*>(o));
    if (def && x == *def) return std::nullopt;
    return Value(x);
  };
  return p;
}

template <class T>
PropInfo Bool(std::string name, bool (*get)(T*), void (*set)(T*, bool), bool def) {
  PropInfo p;
  p.name = name;
  p.read = [name, set](TPersistent* o, const Value& v, TReader&) { set(static_cast<T*>(o), AsBool(v, name)); };
  p.write = [get, def](TPersistent* o) -> std::optional<Value> {
    bool x = get(static_cast<T*>(o));
    if (x == def) return std::nullopt;
    return Value(x);
  };
  return p;
}

template <class T>
PropInfo Str(std::string name, std::string (*get)(T*), void (*set)(T*, const std::string&),
             std::string def = "") {
  PropInfo p;
  p.name = name;
  p.read = [name, set](TPersistent* o, const Value& v, TReader&) { set(static_cast<T*>(o), AsString(v, name)); };
  p.write = [get, def](TPersistent* o) -> std::optional<Value> {
    std::string x = get(static_cast<T*>(o));
    if (x == def) return std::nullopt;
    return Value(x);
  };
  return p;
}

// An enumeration stored by name; names[i] is the value i.
template <class T>
PropInfo Enum(std::string name, std::vector<std::string> names, std::function<int(T*)> get,
              std::function<void(T*, int)> set, std::optional<int> def) {
  PropInfo p;
  p.name = name;
  p.read = [name, names, set](TPersistent* o, const Value& v, TReader&) {
    std::string id = AsIdent(v, name);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == id) {
        set(static_cast<T*>(o), int(i));
        return;
      }
    }
    throw EDefinitionError("Ungültiger Wert " + id + " für die Eigenschaft " + name);
  };
  p.write = [names, get, def](TPersistent* o) -> std::optional<Value> {
    int x = get(static_cast<T*>(o));
    if (def && x == *def) return std::nullopt;
    if (x < 0 || size_t(x) >= names.size()) return std::nullopt;
    return Value(Ident{names[size_t(x)]});
  };
  return p;
}

// An enumeration kept in a plain member.
template <class T, class E>
PropInfo EnumField(std::string name, std::vector<std::string> names, E T::*member, std::optional<E> def) {
  return Enum<T>(
      std::move(name), std::move(names), [member](T* o) { return int(o->*member); },
      [member](T* o, int v) { o->*member = E(v); }, def ? std::optional<int>(int(*def)) : std::nullopt);
}

// A set stored as its element names; `allowed`, when given, lists the only
// names a definition may use.
template <class T>
PropInfo Set(std::string name, std::function<SetValue(T*)> get, std::function<void(T*, const SetValue&)> set,
             SetValue def, std::vector<std::string> allowed = {}) {
  PropInfo p;
  p.name = name;
  p.read = [name, set, allowed](TPersistent* o, const Value& v, TReader&) {
    auto* elements = std::get_if<SetValue>(&v);
    if (!elements) WrongType(name, "eine Menge");
    for (const std::string& e : *elements) {
      if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), e) == allowed.end()) {
        throw EDefinitionError("Ungültiger Wert " + e + " für die Eigenschaft " + name);
      }
    }
    set(static_cast<T*>(o), *elements);
  };
  p.write = [get, def](TPersistent* o) -> std::optional<Value> {
    SetValue x = get(static_cast<T*>(o));
    if (x == def) return std::nullopt;
    return Value(x);
  };
  return p;
}

// A set kept in a plain member.
template <class T>
PropInfo SetField(std::string name, SetValue T::*member, SetValue def) {
  return Set<T>(
      std::move(name), [member](T* o) { return o->*member; },
      [member](T* o, const SetValue& v) { o->*member = v; }, std::move(def));
}

}  // namespace props

// ---- events ----------------------------------------------------------------

// An event property: the handler and the name it was bound by (for writing).
template <class Sig>
struct Event {
  std::function<Sig> fn;
  std::string handler_name;
  explicit operator bool() const { return bool(fn); }
  template <class... A>
  void operator()(A&&... a) const {
    if (fn) fn(std::forward<A>(a)...);
  }
  void Set(std::function<Sig> f, std::string n = {}) {
    fn = std::move(f);
    handler_name = std::move(n);
  }
};

// The handler signature of an event member: the generated window bases
// declare their handlers with it.
template <class E>
struct EventSignatureOf;
template <class Sig>
struct EventSignatureOf<Event<Sig>> {
  using type = Sig;
};
template <class E>
using EventSignature = typename EventSignatureOf<E>::type;

namespace props {

// Binds "OnClick = k1Click" to the handler of the window being read.
void BindHandler(TReader& r, const std::string& prop, const std::string& handler,
                 std::function<void(const HandlerRef&)> bind);

template <class T, class Owner, class Sig>
PropInfo EventProp(std::string name, Event<Sig> Owner::*member) {
  PropInfo p;
  p.name = name;
  p.read = [name, member](TPersistent* o, const Value& v, TReader& r) {
    T* obj = static_cast<T*>(o);
    std::string handler = AsIdent(v, name);
    BindHandler(r, name, handler, [obj, member, name, handler](const HandlerRef& h) {
      const std::function<Sig>* fn = h.As<Sig>();
      if (!fn) throw EDefinitionError("Die Methode " + handler + " passt nicht zum Ereignis " + name);
      (obj->*member).Set(*fn, handler);
    });
  };
  p.write = [member](TPersistent* o) -> std::optional<Value> {
    const auto& ev = static_cast<T*>(o)->*member;
    if (!ev || ev.handler_name.empty()) return std::nullopt;
    return Value(Ident{ev.handler_name});
  };
  return p;
}

// A reference to another component of the same window (Display = screan).
template <class T, class C>
PropInfo ComponentRef(std::string name, C* T::*member);

}  // namespace props

template <class T>
std::function<TComponent*(TComponent*)> Creator() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}
