// The SDL backend's look at its queue without waiting, on SDL's display-less driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include "backend/sdl/SdlBackend.h"
#include "vcl/Backend.h"

// The message loop looks without waiting and then sleeps on the window system's
// connection, so a look must bring every event already queued: one that waits behind what
// the previous look took would sit there until some other input woke the loop.
TEST(SdlEvents, ALookWithoutWaitingLeavesNothingQueued) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<vcl::TBackend> sdl = backend::CreateSdlBackend();
  unsetenv("SDL_VIDEODRIVER");
  // A wake-up from another thread is queued as input from the window system is.
  auto wakeFromElsewhere = [&] { std::thread([&] { sdl->Wake(); }).join(); };
  vcl::TBackendEvent event;
  for (int round = 0; round < 3; ++round) {
    wakeFromElsewhere();
    ASSERT_TRUE(sdl->WaitEvent(event, 0)) << "round " << round;
    EXPECT_EQ(event.kind, vcl::TEventKind::Wake);
  }
  wakeFromElsewhere();
  wakeFromElsewhere();
  EXPECT_TRUE(sdl->WaitEvent(event, 0));
  EXPECT_TRUE(sdl->WaitEvent(event, 0));
  EXPECT_FALSE(sdl->WaitEvent(event, 0));
}
