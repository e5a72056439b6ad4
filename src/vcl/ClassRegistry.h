// The registry of component classes: their published properties, events, and a form's handlers.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rtl/SysUtils.h"
#include "vcl/Classes.h"

namespace vcl {

// A value as a form description writes it.
struct TPropValue {
  enum Kind { Integer, Ident, String, Set, List };
  Kind kind = Integer;
  std::int64_t integer = 0;
  std::string text;                   // identifier or string
  std::vector<std::string> items;     // set members, or the strings of a list
  std::vector<std::int64_t> numbers;  // the integers of a list
  bool numberList = false;

  std::string Describe() const;  // the value as written, for messages
};

// A value that does not suit its property; the loader adds the file and the line.
class EPropertyError : public rtl::Exception {
 public:
  using Exception::Exception;
};

// What a property setter may ask of the loader.
class TLoadContext {
 public:
  virtual ~TLoadContext() = default;
  // The component being built from the description (the form).
  virtual TComponent& Root() = 0;
  // Runs after every component of the description exists (references to later ones).
  virtual void Defer(std::function<void()> action) = 0;
  // A component of the description by name; throws EPropertyError when there is none.
  virtual TComponent& Lookup(const std::string& name) = 0;
  // The bytes of a file under resources/; throws EPropertyError when it is missing.
  virtual std::string ReadResource(const std::string& name) = 0;
};

using TPropertySetter = std::function<void(TComponent& target, const TPropValue& value, TLoadContext& context)>;
// Assigns a bound handler (a std::function of the event's type in a std::any); false if
// the handler's type does not fit the event.
using TEventSetter = std::function<bool(TComponent& target, const std::any& handler)>;
// Makes a handler of the form callable: a std::function bound to the form object.
using THandlerFactory = std::function<std::any(TComponent& form)>;
// Stores a component into a form's field; false if its class does not fit the field.
using TFieldBinder = std::function<bool(TComponent& form, TComponent* component)>;

struct TEnumName {
  const char* name;
  int value;
};

class TClassInfo {
 public:
  TClassInfo(std::string name, std::string parent, std::function<TComponent*(TComponent*)> create)
      : name_(std::move(name)), parent_(std::move(parent)), create_(std::move(create)) {}

  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const;
  bool InheritsFrom(const std::string& className) const;
  // Null for classes that a description cannot create.
  TComponent* Create(TComponent* owner) const;

  // Lookups search the parent classes too; names compare without regard to case.
  const TPropertySetter* FindProperty(const std::string& name) const;
  const TEventSetter* FindEvent(const std::string& name) const;
  const THandlerFactory* FindHandler(const std::string& name) const;
  const TFieldBinder* FindField(const std::string& name) const;
  std::vector<std::string> FieldNames() const;
  // The description a form class is built from ("MainWnd.dfm").
  const std::string& ResourceName() const { return resource_; }
  TClassInfo& SetResourceName(std::string name) {
    resource_ = std::move(name);
    return *this;
  }

  TClassInfo& Property(const std::string& name, TPropertySetter setter);
  TClassInfo& Event(const std::string& name, TEventSetter setter);
  TClassInfo& Handler(const std::string& name, THandlerFactory factory);
  TClassInfo& Field(const std::string& name, TFieldBinder binder);

  // Typed helpers: a setter member function of C taking the value.
  template <class C, class B>
  TClassInfo& Int(const std::string& name, void (B::*set)(int)) {
    return Property(name, [set](TComponent& t, const TPropValue& v, TLoadContext&) { (Cast<C>(t).*set)(AsInt(v)); });
  }
  template <class C, class B>
  TClassInfo& Bool(const std::string& name, void (B::*set)(bool)) {
    return Property(name, [set](TComponent& t, const TPropValue& v, TLoadContext&) { (Cast<C>(t).*set)(AsBool(v)); });
  }
  template <class C, class B>
  TClassInfo& Str(const std::string& name, void (B::*set)(const std::string&)) {
    return Property(name, [set](TComponent& t, const TPropValue& v, TLoadContext&) { (Cast<C>(t).*set)(AsString(v)); });
  }
  template <class C, class B, class E>
  TClassInfo& Enum(const std::string& name, void (B::*set)(E), std::vector<TEnumName> names) {
    return Property(name, [set, names](TComponent& t, const TPropValue& v, TLoadContext&) {
      (Cast<C>(t).*set)(static_cast<E>(AsEnum(v, names)));
    });
  }
  template <class C, class B, class E>
  TClassInfo& SetOf(const std::string& name, void (B::*set)(TSet<E>), std::vector<TEnumName> names) {
    return Property(name, [set, names](TComponent& t, const TPropValue& v, TLoadContext&) {
      (Cast<C>(t).*set)(TSet<E>::FromBits(AsSetBits(v, names)));
    });
  }
  // A reference to another component of the description, resolved once all exist.
  template <class C, class T, class B>
  TClassInfo& Ref(const std::string& name, void (B::*set)(T*)) {
    return Property(name, [set, name](TComponent& t, const TPropValue& v, TLoadContext& ctx) {
      if (v.kind != TPropValue::Ident)
        throw EPropertyError("invalid value " + v.Describe() + " for property '" + name + "'");
      C* target = &Cast<C>(t);
      std::string ref = v.text;
      ctx.Defer([target, set, ref, name, &ctx] {
        TComponent& c = ctx.Lookup(ref);
        T* typed = dynamic_cast<T*>(&c);
        if (!typed) throw EPropertyError("component '" + ref + "' does not suit property '" + name + "'");
        (target->*set)(typed);
      });
    });
  }
  // An event field of C holding a std::function.
  template <class C, class B, class Sig>
  TClassInfo& Evt(const std::string& name, std::function<Sig> B::*field) {
    return Event(name, [field](TComponent& t, const std::any& h) {
      auto* f = std::any_cast<std::function<Sig>>(&h);
      if (!f) return false;
      Cast<C>(t).*field = *f;
      return true;
    });
  }
  // A handler method of a form class.
  template <class F, class... Args>
  TClassInfo& Method(const std::string& name, void (F::*method)(Args...)) {
    return Handler(name, [method](TComponent& form) -> std::any {
      F* self = &Cast<F>(form);
      return std::function<void(Args...)>(
          [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); });
    });
  }
  // A component field of a form class.
  template <class F, class T>
  TClassInfo& Member(const std::string& name, T* F::*field) {
    return Field(name, [field](TComponent& form, TComponent* c) {
      T* typed = dynamic_cast<T*>(c);
      if (c && !typed) return false;
      Cast<F>(form).*field = typed;
      return true;
    });
  }

  // Value conversions; each throws EPropertyError for a value of the wrong kind.
  static int AsInt(const TPropValue& v);
  static bool AsBool(const TPropValue& v);
  static std::string AsString(const TPropValue& v);
  static int AsEnum(const TPropValue& v, const std::vector<TEnumName>& names);
  static std::uint64_t AsSetBits(const TPropValue& v, const std::vector<TEnumName>& names);

  template <class C>
  static C& Cast(TComponent& c) {
    C* p = dynamic_cast<C*>(&c);
    if (!p) throw EPropertyError("component '" + c.Name() + "' is not a " + UnqualifiedTypeName(typeid(C)));
    return *p;
  }

 private:
  struct Less {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::string name_;
  std::string parent_;
  std::function<TComponent*(TComponent*)> create_;
  std::string resource_;
  std::map<std::string, TPropertySetter, Less> properties_;
  std::map<std::string, TEventSetter, Less> events_;
  std::map<std::string, THandlerFactory, Less> handlers_;
  std::map<std::string, TFieldBinder, Less> fields_;
  std::vector<std::string> fieldOrder_;
};

class TClassRegistry {
 public:
  // Registers a class that descriptions can create (C(TComponent* owner)).
  template <class C>
  static TClassInfo& Register(const std::string& name, const std::string& parent) {
    return Add(TClassInfo(name, parent, [name](TComponent* owner) -> TComponent* {
      C* c = new C(owner);
      c->SetClassNameOverride(name);
      return c;
    }));
  }
  // Registers a base class whose properties its descendants share.
  static TClassInfo& RegisterAbstract(const std::string& name, const std::string& parent);
  static const TClassInfo* Find(const std::string& name);
  static TClassInfo* FindMutable(const std::string& name);
  static TClassInfo& Add(TClassInfo info);
};

}  // namespace vcl
