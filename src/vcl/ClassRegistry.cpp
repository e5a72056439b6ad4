// The class registry: lookups through the class chain and the value conversions.
#include "vcl/ClassRegistry.h"

#include <cctype>
#include <memory>

namespace vcl {

namespace {

// One process-wide map holds the class descriptions under lower-case names, built on first use so
// that static initialisers elsewhere can register safely in any order. Property, Event, Handler
// and Field fill a class's own tables, and the Find methods walk from the class through its
// parents, so the nearest entry wins. The parent is kept as a name and looked up on each step, so
// it may be registered after its descendants. The As functions turn a parsed value into a typed
// one or throw EPropertyError.
std::map<std::string, std::unique_ptr<TClassInfo>, std::less<>>& Classes() {
  static std::map<std::string, std::unique_ptr<TClassInfo>, std::less<>> classes;
  return classes;
}

std::string Lower(const std::string& s) {
  std::string r = s;
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // have.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

std::string TPropValue::Describe() const {
  switch (kind) {
    case Integer: return std::to_string(integer);
    case Ident: return "'" + text + "'";
    case String: return "'" + text + "'";
    case Set: {
      std::string s = "[";
      // The separator goes before each item but the first, giving "[a, b]" for two items and "[]"
      // for none.
      for (std::size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
      return s + "]";
    }
    case List: return "(...)";
  }
  return {};
}

// Names that differ only in case count as the same key, and a prefix sorts first: "Color" comes
// before "ColorMap".
bool TClassInfo::Less::operator()(const std::string& a, const std::string& b) const {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i]));
    int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// A parent name that is not registered also gives null, so a chain walk simply ends there.
const TClassInfo* TClassInfo::Parent() const { return parent_.empty() ? nullptr : TClassRegistry::Find(parent_); }

// A class inherits from itself here. The walk stops only at a null parent, so parent names must
// not form a loop.
bool TClassInfo::InheritsFrom(const std::string& className) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (SameText(c->name_, className)) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const { return create_ ? create_(owner) : nullptr; }

// The pointer refers into the class's own map; registering the same name again there replaces the
// setter behind it.
const TPropertySetter* TClassInfo::FindProperty(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (auto it = c->properties_.find(name); it != c->properties_.end()) return &it->second;
  return nullptr;
}

const TEventSetter* TClassInfo::FindEvent(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (auto it = c->events_.find(name); it != c->events_.end()) return &it->second;
  return nullptr;
}

const THandlerFactory* TClassInfo::FindHandler(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (auto it = c->handlers_.find(name); it != c->handlers_.end()) return &it->second;
  return nullptr;
}

const TFieldBinder* TClassInfo::FindField(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (auto it = c->fields_.find(name); it != c->fields_.end()) return &it->second;
  return nullptr;
}

// Unlike FindField, this covers the class's own fields only, in the order they were first
// registered.
std::vector<std::string> TClassInfo::FieldNames() const { return fieldOrder_; }

TClassInfo& TClassInfo::Property(const std::string& name, TPropertySetter setter) {
  properties_[name] = std::move(setter);
  return *this;
}

TClassInfo& TClassInfo::Event(const std::string& name, TEventSetter setter) {
  events_[name] = std::move(setter);
  return *this;
}

TClassInfo& TClassInfo::Handler(const std::string& name, THandlerFactory factory) {
  handlers_[name] = std::move(factory);
  return *this;
}

TClassInfo& TClassInfo::Field(const std::string& name, TFieldBinder binder) {
  // Checked before the assignment below, which would create the entry. Registering a field again
  // replaces its binder but keeps its place and first spelling.
  if (!fields_.count(name)) fieldOrder_.push_back(name);
  fields_[name] = std::move(binder);
  return *this;
}

int TClassInfo::AsInt(const TPropValue& v) {
  // The range is tested before narrowing, so 3000000000 is rejected instead of wrapping to a
  // negative number.
  if (v.kind != TPropValue::Integer || v.integer < INT32_MIN || v.integer > INT32_MAX)
    throw EPropertyError("invalid integer value " + v.Describe());
  return static_cast<int>(v.integer);
}

// Only the identifiers True and False pass, in either case; the integer 1 throws.
bool TClassInfo::AsBool(const TPropValue& v) {
  if (v.kind == TPropValue::Ident) {
    if (SameText(v.text, "True")) return true;
    if (SameText(v.text, "False")) return false;
  }
  throw EPropertyError("invalid boolean value " + v.Describe());
}

std::string TClassInfo::AsString(const TPropValue& v) {
  if (v.kind != TPropValue::String) throw EPropertyError("invalid string value " + v.Describe());
  return v.text;
}

// Takes identifiers only, so an enum written as a number throws. The first matching name decides.
int TClassInfo::AsEnum(const TPropValue& v, const std::vector<TEnumName>& names) {
  if (v.kind == TPropValue::Ident)
    for (const TEnumName& n : names)
      if (SameText(v.text, n.name)) return n.value;
  throw EPropertyError("invalid value " + v.Describe());
}

std::uint64_t TClassInfo::AsSetBits(const TPropValue& v, const std::vector<TEnumName>& names) {
  if (v.kind != TPropValue::Set) throw EPropertyError("invalid set value " + v.Describe());
  std::uint64_t bits = 0;
  for (const std::string& item : v.items) {
    bool found = false;
    for (const TEnumName& n : names)
      if (SameText(item, n.name)) {
        // Each value is a bit position and must lie in 0 to 63. Members with values 0 and 2 give 1
        // | 4 = 5; a repeated member changes nothing, and an empty set gives 0.
        bits |= std::uint64_t{1} << n.value;
        found = true;
      }
    if (!found) throw EPropertyError("invalid set member '" + item + "'");
  }
  return bits;
}

TClassInfo& TClassRegistry::RegisterAbstract(const std::string& name, const std::string& parent) {
  // With no creator function, Create returns null for this class.
  return Add(TClassInfo(name, parent, nullptr));
}

// When the name is already present, info is dropped and the first parent and creator stay; the
// caller adds its properties to the existing entry. The entry lives on the heap, so the returned
// reference survives later registrations.
TClassInfo& TClassRegistry::Add(TClassInfo info) {
  auto& slot = Classes()[Lower(info.Name())];
  // A second registration of a name extends the first (a class registered in two places).
  if (!slot) slot = std::make_unique<TClassInfo>(std::move(info));
  return *slot;
}

const TClassInfo* TClassRegistry::Find(const std::string& name) { return FindMutable(name); }

TClassInfo* TClassRegistry::FindMutable(const std::string& name) {
  // The key must be lowered just as Add does it, since this map compares exactly.
  auto it = Classes().find(Lower(name));
  return it == Classes().end() ? nullptr : it->second.get();
}

}  // namespace vcl
