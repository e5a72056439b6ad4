// The component model: objects, sets, components with owners, names and free notification.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

#include "rtl/Strings.h"

namespace vcl {

// A C++ class's own name without its namespaces ("TPanel"), as ClassName gives it.
std::string UnqualifiedTypeName(const std::type_info& type);

class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as the form descriptions spell it ("TPanel").
  virtual std::string ClassName() const;
};

class TPersistent : public TObject {};

// A set of enumeration values of at most 64 members, as the platform's "set of".
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) bits_ |= Bit(e);
  }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint64_t Bits() const { return bits_; }
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
  constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr std::uint64_t Bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
  std::uint64_t bits_ = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TOperation { opInsert, opRemove };

enum TComponentStateItem { csLoading, csReading, csDestroying };
using TComponentState = TSet<TComponentStateItem>;

// Owner and parent are separate: the owner frees what it owns; parents live in Controls.h.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string ClassName() const override;

  const std::string& Name() const { return name_; }
  // Names are unique among an owner's components, compared without regard to case.
  void SetName(const std::string& name);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  TComponent* FindComponent(const std::string& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // Asks to be told (Notification with opRemove) when component is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  TComponentState ComponentState() const { return state_; }
  bool IsLoading() const { return state_.Contains(csLoading); }
  bool IsDestroying() const { return state_.Contains(csDestroying); }
  void SetLoading(bool loading);

  // Runs once a form description has been applied, so work that depends on several
  // properties can wait for all of them.
  virtual void Loaded();
  // A description nests this inside parent: controls take it as their parent, menu items
  // as their menu. The default keeps no link.
  virtual void SetParentComponent(TComponent* parent) {}
  // Called by the owner of this and by those this asked to be told; the default passes
  // the news on to every owned component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // Form descriptions name classes that are written in a registry; the loader records
  // the registered name so ClassName needs no run-time type names.
  void SetClassNameOverride(std::string name) { className_ = std::move(name); }

 protected:
  void MarkDestroying() { state_.Include(csDestroying); }

 private:
  std::string name_;
  std::string className_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  TComponentState state_;
};

// Case-insensitive comparison of ASCII identifiers, as the platform compares names.
using rtl::SameText;  // names compare without regard to A-Z case

}  // namespace vcl
