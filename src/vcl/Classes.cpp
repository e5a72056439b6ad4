// The component model: ownership, names and free notification.
#include "vcl/Classes.h"

#include <cxxabi.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "rtl/SysUtils.h"

namespace vcl {

// Runs the ownership tree of components and the two-way links through which they learn of each
// other's destruction. An owner holds raw pointers and deletes what is left in its list when it
// dies; InsertComponent and RemoveComponent change the list and the back pointer together.
// Notification carries news down that tree, while the free-notification lists link components that
// need not share an owner. UnqualifiedTypeName serves ClassName by keeping what follows the last
// "::" of the demangled type, so vcl::TPanel gives TPanel.
std::string UnqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string TObject::ClassName() const { return UnqualifiedTypeName(typeid(*this)); }

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  state_.Include(csDestroying);
  // Those that asked to be told, then the owner (which tells its other components).
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    // Both ends of the link go before the call, so a handler finds neither list still naming the
    // pair and the loop gets shorter each time.
    freeNotifies_.pop_back();
    auto& back = other->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, opRemove);
  }
  if (TComponent* owner = owner_) {
    // Leaving the list first keeps the owner from passing the news back to the component that is
    // dying.
    owner->RemoveComponent(this);
    owner->Notification(this, opRemove);
  }
  // Owned components go newest first, as the platform frees them.
  while (!components_.empty()) {
    delete components_.back();  // removes itself from the list
  }
}

std::string TComponent::ClassName() const { return className_.empty() ? TObject::ClassName() : className_; }

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty()) {
    bool valid = std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_';
    for (unsigned char c : name) valid = valid && (std::isalnum(c) || c == '_');
    if (!valid) throw rtl::Exception("'" + name + "' is not a valid component name");
    if (owner_) {
      // The search ignores case, so changing "ok" to "OK" finds this very component, which must
      // not count as a clash.
      TComponent* other = owner_->FindComponent(name);
      if (other && other != this) throw rtl::Exception("A component named " + name + " already exists");
    }
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // A component that is not in this list keeps its owner untouched. No opRemove is sent from here;
  // the destructor does that itself.
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  component->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  auto add = [](std::vector<TComponent*>& list, TComponent* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  };
  // Both sides keep the link, so whichever dies first tells the other.
  add(freeNotifies_, component);
  add(component->freeNotifies_, this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
  if (component)
    component->freeNotifies_.erase(std::remove(component->freeNotifies_.begin(), component->freeNotifies_.end(), this),
                                   component->freeNotifies_.end());
}

void TComponent::SetLoading(bool loading) {
  if (loading) state_.Include(csLoading);
  else state_.Exclude(csLoading);
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Drops the link at both ends; a pointer left here would be followed when this object is
  // destroyed later.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Iterate by index from the end: a handler may free components on the way.
  for (std::size_t i = components_.size(); i-- > 0;) {
    // If five components shrink to two during the call at index 4, indexes 3 and 2 are skipped and
    // the walk resumes at 1.
    if (i >= components_.size()) continue;
    components_[i]->Notification(AComponent, Operation);
  }
}

}  // namespace vcl
