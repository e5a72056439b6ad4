// Component ownership, names and free notification.
#include <gtest/gtest.h>

#include <vector>

#include "rtl/SysUtils.h"
#include "vcl/Classes.h"

using namespace vcl;

namespace {

// Records what it is told and lives in a shared log of destructions.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::vector<std::string>& log) : TComponent(owner), log_(log) {}
  ~TProbe() override { log_.push_back("free " + Name()); }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove) {
      log_.push_back(Name() + " told of " + c->Name());
      if (c == ref) ref = nullptr;
    }
  }
  TComponent* ref = nullptr;

 private:
  std::vector<std::string>& log_;
};

}  // namespace

TEST(Component, OwnerFreesOwnedNewestFirst) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, log);
  owner->SetName("Owner");
  auto* a = new TProbe(owner, log);
  a->SetName("A");
  auto* b = new TProbe(owner, log);
  b->SetName("B");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("b"), b);  // names compare without regard to case
  delete owner;
  std::vector<std::string> frees;
  for (const auto& s : log)
    if (s.rfind("free", 0) == 0) frees.push_back(s);
  // The owner's own destructor starts first; what it owns goes newest first.
  EXPECT_EQ(frees, (std::vector<std::string>{"free Owner", "free B", "free A"}));
}

TEST(Component, FreeingAnOwnedComponentLeavesTheOwnerList) {
  std::vector<std::string> log;
  TProbe owner(nullptr, log);
  auto* a = new TProbe(&owner, log);
  a->SetName("A");
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(owner.FindComponent("A"), nullptr);
}

// A component that asked to be told forgets the one that was freed; siblings hear of it
// through their owner.
TEST(Component, FreeNotificationClearsReferences) {
  std::vector<std::string> log;
  TProbe owner(nullptr, log);
  owner.SetName("Owner");
  auto* holder = new TProbe(&owner, log);
  holder->SetName("Holder");
  TProbe stranger(nullptr, log);
  stranger.SetName("Stranger");
  auto* target = new TProbe(&owner, log);
  target->SetName("Target");
  holder->ref = target;
  stranger.ref = target;
  target->FreeNotification(&stranger);
  delete target;
  EXPECT_EQ(holder->ref, nullptr);   // a sibling: told through the owner
  EXPECT_EQ(stranger.ref, nullptr);  // outside the owner: told because it asked
}

// The link is two-way: the watcher dying first must not leave a dangling pointer behind.
TEST(Component, WatcherFreedFirst) {
  std::vector<std::string> log;
  auto* target = new TProbe(nullptr, log);
  target->SetName("Target");
  {
    TProbe watcher(nullptr, log);
    watcher.SetName("Watcher");
    target->FreeNotification(&watcher);
  }
  log.clear();
  // Freeing target now tells nobody (and must not touch the freed watcher).
  delete target;
  EXPECT_EQ(log, (std::vector<std::string>{"free Target"}));
}

TEST(Component, NamesAreUniqueAndValid) {
  std::vector<std::string> log;
  TProbe owner(nullptr, log);
  auto* a = new TProbe(&owner, log);
  a->SetName("Panel1");
  auto* b = new TProbe(&owner, log);
  EXPECT_THROW(b->SetName("PANEL1"), rtl::Exception);
  EXPECT_THROW(b->SetName("1Panel"), rtl::Exception);
  EXPECT_THROW(b->SetName("Pa nel"), rtl::Exception);
  b->SetName("Panel2");
  EXPECT_EQ(b->Name(), "Panel2");
  a->SetName("Panel1");  // unchanged is no clash with itself
}

TEST(Component, SetsBehaveAsPlatformSets) {
  enum E { e0, e1, e2 };
  TSet<E> s{e0, e2};
  EXPECT_TRUE(s.Contains(e0));
  EXPECT_FALSE(s.Contains(e1));
  s.Include(e1).Exclude(e0);
  EXPECT_EQ(s, (TSet<E>{e1, e2}));
  EXPECT_EQ(s - TSet<E>{e2}, TSet<E>{e1});
  EXPECT_TRUE(TSet<E>{}.Empty());
}
