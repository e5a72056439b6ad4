// TTimer: a component that raises OnTimer every Interval milliseconds from the message loop.
#pragma once

#include "vcl/Classes.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Interval() const { return interval_; }
  // 0 stops the timer, as on the platform.
  void SetInterval(int v);

  TNotifyEvent OnTimer;

 protected:
  void Loaded() override;

 private:
  void Update();
  bool enabled_ = true;
  int interval_ = 1000;
  int id_ = 0;
};

}  // namespace vcl
