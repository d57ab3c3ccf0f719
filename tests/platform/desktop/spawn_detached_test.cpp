#include "platform/desktop/spawn_detached.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"

namespace sevens::platform {
namespace {

// Whether the process has no children left, waiting up to ten seconds for them to be reaped.
bool NoChildrenLeft() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  siginfo_t info{};
  while (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

TEST(SpawnDetachedTest, ReportsAFailedStartAndLeavesNoZombie) {
  ScopedLogCapture log;
  EXPECT_FALSE(SpawnDetached({"sevens-no-such-program", "https://sevens.example/a\nb"}));
  // The warning names the address that did not open, spelled out so that it stays one line.
  EXPECT_TRUE(log.Contains("cannot start sevens-no-such-program https://sevens.example/a\\x0ab: "));

  // Once the child has ended and been reaped, the process has no children left at all. Checked
  // in a process of its own: the bus tests of this program leave GLib's watcher of their bus
  // running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!SpawnDetached({"true"})) std::_Exit(2);
        std::_Exit(NoChildrenLeft() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sevens::platform
