// Preloaded into sevens-sim by the kill campaign's fsync mode: kills the process with SIGKILL
// right after its N-th sync of the preference store has returned, the moment a commit (or the
// store's creation, or a checkpoint) has reached the disk and before the game goes on.
//
//   LD_PRELOAD=libkill_after_fsync.so SEVENS_KILL_AFTER_SYNC=N SEVENS_KILL_SYNC_DIR=/data/dir
//
// A sync of the store is an fsync or fdatasync of prefs.sqlite or of a file beside it named
// prefs.sqlite-something (its log, index, rollback journal), or of the folder itself (SQLite
// syncs the folder once it has made a log or a journal there). The folder must be given as the
// system names it: absolute, without links.
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kStoreName[] = "prefs.sqlite";

bool OfTheStore(int fd) {
  const char* dir = std::getenv("SEVENS_KILL_SYNC_DIR");
  if (!dir || !*dir) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return false;
  path[n] = '\0';
  const size_t length = std::strlen(dir);
  if (std::strncmp(path, dir, length) != 0) return false;
  if (path[length] == '\0') return true;
  return path[length] == '/' &&
         std::strncmp(path + length + 1, kStoreName, sizeof kStoreName - 1) == 0;
}

void AfterSync(int fd, int rc) {
  if (rc != 0 || !OfTheStore(fd)) return;
  static std::atomic<long> syncs{0};
  const char* at = std::getenv("SEVENS_KILL_AFTER_SYNC");
  if (at && ++syncs == std::atol(at)) kill(getpid(), SIGKILL);
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  const int rc = real(fd);
  AfterSync(fd, rc);
  return rc;
}

extern "C" int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  const int rc = real(fd);
  AfterSync(fd, rc);
  return rc;
}
