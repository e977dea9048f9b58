/*
 * Implements the class registry, property lookup along the class chain, component ownership, the
 * memory stream and the typed checks for definition values. A component belongs to at most one
 * owner, which deletes it when it is itself destroyed. The stream holds its bytes either in an
 * open file or in a shared buffer, and moves from the first to the second when they are needed in
 * memory.
 */
#include "platform/toolkit/classes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/datafile.h"
#include "platform/toolkit/streaming.h"

// ---- class registry ---------------------------------------------------------

namespace {
// A local static is built on first use, so classes can register even while other globals are still
// being initialised.
std::map<std::string, const ClassInfo*>& registry() {
  static std::map<std::string, const ClassInfo*> m;
  return m;
}
}  // namespace

void RegisterClassInfo(const ClassInfo* info) { registry()[info->name] = info; }

const ClassInfo* FindClassInfo(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

bool SameIdent(const std::string& a, const std::string& b) { return definition::SameName(a, b); }

const PropInfo* ClassInfo::FindProp(const std::string& prop) const {
  // A class may redeclare an inherited property; the nearest one wins.
  for (const ClassInfo* c = this; c; c = c->parent) {
    for (const PropInfo& p : c->props) {
      // A class may redeclare Height as height.
      if (SameIdent(p.name, prop)) return &p;
    }
  }
  return nullptr;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->parent) {
    if (c == &other) return true;
  }
  return false;
}

// Walks from the root class down, so that ancestors come first. The pointers lead into the props
// vectors of the ClassInfo objects and hold only while those stay unchanged.
std::vector<const PropInfo*> ClassInfo::AllProps() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->parent) chain.push_back(c);
  std::vector<const PropInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const PropInfo& p : (*it)->props) {
      // A redeclared property keeps its first place but the nearest definition.
      auto same = std::find_if(out.begin(), out.end(), [&](const PropInfo* q) { return SameIdent(q->name, p.name); });
      if (same != out.end()) {
        *same = &p;
      } else {
        out.push_back(&p);
      }
    }
  }
  return out;
}

const ClassInfo& TPersistent::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TPersistent";
    return i;
  }();
  return info;
}

// ---- components ---------------------------------------------------------------

namespace {
std::string GetName(TComponent* c) { return c->Name; }
void SetName(TComponent* c, const std::string& s) { c->Name = s; }
int64_t GetTag(TComponent* c) { return c->Tag; }
void SetTag(TComponent* c, int64_t v) { c->Tag = int(v); }
}  // namespace

const ClassInfo& TComponent::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TComponent";
    i.parent = &TPersistent::StaticClass();
    i.props = {props::Str<TComponent>("Name", GetName, SetName),
               props::Int<TComponent>("Tag", GetTag, SetTag, 0)};
    return i;
  }();
  return info;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Children go while this object is still in its owner's list; only then does it take itself out.
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  ComponentState |= csDestroying;
  // The last created goes first.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // The child is unlinked before the delete, so its destructor does not call back into this
    // list. Reading back() afresh each round also copes with a child whose destructor deletes its
    // siblings.
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
}

void TComponent::InsertComponent(TComponent* c) {
  // Inserting a component again under the same owner moves it to the end, and so to the front of
  // the order of destruction.
  if (c->owner_) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
  std::erase(components_, c);
  if (c->owner_ == this) c->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_) {
    if (SameIdent(c->Name, name)) return c;
  }
  return nullptr;
}

// ---- memory stream ----------------------------------------------------------------

int64_t TMemoryStream::Read(void* buf, int64_t count) {
  // SetPosition allows a position past the end; reading there gives 0 bytes.
  if (count <= 0 || pos_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - pos_);
  // The file may deliver fewer bytes than asked for, so the position advances by what was really
  // read.
  if (file_) n = int64_t(file_->read(uint64_t(pos_), buf, size_t(n)));
  else std::memcpy(buf, data_->data() + pos_, size_t(n));
  pos_ += n;
  return n;
}

const std::vector<uint8_t>& TMemoryStream::Loaded() const {
  if (file_) {
    // Const callers get here too, which is why both members are mutable. The bytes go into a new
    // vector, so earlier holders of data_ keep theirs.
    data_ = std::make_shared<std::vector<uint8_t>>(file_->read_range(0, size_t(file_->size())));
    file_.reset();
  }
  return *data_;
}

std::shared_ptr<const plat::ByteSource> TMemoryStream::Share() const {
  if (file_) return file_;
  // Whoever holds the pointer from Memory() can write without the stream noticing, so the reader
  // gets a copy. Otherwise sharing data_ raises its use count, and Own() then copies before the
  // next change.
  if (exposed_) return std::make_shared<plat::MemoryBytes>(std::make_shared<const std::vector<uint8_t>>(*data_));
  return std::make_shared<plat::MemoryBytes>(data_);
}

int64_t TMemoryStream::Write(const void* buf, int64_t count) {
  if (count <= 0) return 0;
  std::vector<uint8_t>& data = Own();
  // A gap left by a position past the end is filled with zeros: with size 4 and position 6,
  // writing 2 bytes gives size 8 and zeros at 4 and 5.
  if (pos_ + count > Size()) data.resize(size_t(pos_ + count));
  std::memcpy(data.data() + pos_, buf, size_t(count));
  pos_ += count;
  return count;
}

void TMemoryStream::LoadFromFile(const std::string& name) {
  // Opened before Clear(), so a failed open leaves the old content and position in place.
  auto file = plat::DataFile::open(name);
  if (!file) throw FileOpenError(name);
  Clear();
  file_ = std::move(file);
  exposed_ = false;
}

// ---- property helpers ---------------------------------------------------------------

namespace props {

void WrongType(const std::string& prop, const char* expected) {
  throw EDefinitionError("Die Eigenschaft " + prop + " erwartet " + expected);
}

int64_t AsInt(const Value& v, const std::string& prop) {
  // No conversion is tried: the value must already hold this type. WrongType does not return, so
  // no return follows it.
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  WrongType(prop, "eine Zahl");
}

bool AsBool(const Value& v, const std::string& prop) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  WrongType(prop, "True oder False");
}

std::string AsString(const Value& v, const std::string& prop) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  WrongType(prop, "einen Text");
}

std::string AsIdent(const Value& v, const std::string& prop) {
  // Ident and std::string are separate alternatives of Value, so a text is refused where a name is
  // expected.
  if (auto* s = std::get_if<Ident>(&v)) return s->name;
  WrongType(prop, "einen Namen");
}

void BindHandler(TReader& r, const std::string& prop, const std::string& handler,
                 std::function<void(const HandlerRef&)> bind) {
  // The property templates in the header know TReader only by its forward declaration, so the call
  // to its member is made here.
  r.BindHandler(prop, handler, std::move(bind));
}

}  // namespace props
