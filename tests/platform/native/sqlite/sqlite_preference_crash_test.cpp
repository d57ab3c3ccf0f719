#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "tests/platform/native/sqlite/sqlite_store.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

// Each save also rewrites a string whose length follows the counter, so commits span a varying
// number of pages and the kill lands in different places of a write.
std::string PaddingFor(int n) { return std::string(static_cast<size_t>(n) * 397 % 20000, 'p'); }

// Opens the store and saves a rising counter forever, reporting each completed save on `out`.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int out) {
  PreferenceStore store = OpenStore(dir);
  for (int n = 1;; ++n) {
    store.SetInt("n", n);
    store.SetString("padding", PaddingFor(n));
    if (!store.Save()) _exit(1);
    if (write(out, &n, sizeof n) != sizeof n) _exit(2);
  }
}

bool ReadCount(int in, int& n) { return read(in, &n, sizeof n) == sizeof n; }

// Kills the saving child if an assertion leaves the test early.
struct Child {
  pid_t pid;
  ~Child() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

TEST(SqlitePreferenceStorageCrash, KilledProcessKeepsEveryCompletedSave) {
  struct Kill {
    int savesSeen;
    int thenMicros;
  };
  for (const Kill& k : {Kill{1, 0}, Kill{3, 150}, Kill{10, 700}, Kill{25, 2000}, Kill{60, 5000}}) {
    SCOPED_TRACE(testing::Message() << k.savesSeen << " saves, then " << k.thenMicros << " us");
    TestDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    Child child{fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      close(pipeFds[0]);
      SaveForever(dir.path(), pipeFds[1]);
    }
    close(pipeFds[1]);

    int lastSaved = 0;
    for (int i = 0; i < k.savesSeen; ++i) ASSERT_TRUE(ReadCount(pipeFds[0], lastSaved));
    std::this_thread::sleep_for(std::chrono::microseconds(k.thenMicros));
    ASSERT_EQ(kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    // Every count still in the pipe was a save that completed before the kill.
    while (ReadCount(pipeFds[0], lastSaved)) {
    }
    close(pipeFds[0]);

    ScopedLogCapture log;
    PreferenceStore store = OpenStore(dir.path());
    EXPECT_FALSE(log.Contains("damaged"));
    const int n = store.GetInt("n");
    // The child may have completed one more save than it got to report.
    EXPECT_GE(n, lastSaved);
    EXPECT_LE(n, lastSaved + 1);
    // Both keys of a save land together or not at all.
    EXPECT_TRUE(store.GetString("padding") == PaddingFor(n)) << "padding from another save";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::HasSubstr(".broken-")));
  }
}

}  // namespace
}  // namespace sevens
