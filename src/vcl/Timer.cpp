// TTimer: starts and stops the application's timer as its properties change.
#include "vcl/Timer.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/ClassRegistry.h"

namespace vcl {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { Update(); }

TTimer::~TTimer() {
  if (id_ && Application) Application->KillTimer(id_);
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Update();
}

void TTimer::SetInterval(int v) {
  v = std::max(v, 0);
  if (v == interval_) return;
  interval_ = v;
  Update();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  Update();
}

void TTimer::Update() {
  if (id_ && Application) Application->KillTimer(id_);
  id_ = 0;
  // Nothing runs while a description is still being applied.
  if (!enabled_ || interval_ == 0 || IsLoading() || !Application) return;
  id_ = Application->SetTimer(interval_, [this] {
    if (OnTimer) OnTimer(this);
  });
}

namespace {

const bool registered = [] {
  TClassRegistry::Register<TTimer>("TTimer", "TComponent")
      .Bool<TTimer>("Enabled", &TTimer::SetEnabled)
      .Int<TTimer>("Interval", &TTimer::SetInterval)
      .Evt<TTimer>("OnTimer", &TTimer::OnTimer);
  return true;
}();

}  // namespace

}  // namespace vcl
