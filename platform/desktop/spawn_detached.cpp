#include "platform/desktop/spawn_detached.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

extern char** environ;

namespace sevens::platform {

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  pid_t pid = 0;
  const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
  if (error != 0) {
    // The whole command line, so that a player's report names the address that did not open.
    std::string command;
    for (const std::string& argument : argv) {
      command += (command.empty() ? "" : " ") + OutsideText(argument);
    }
    Log::Warning("cannot start " + command + ": " + std::strerror(error));
    return false;
  }
  // Reaped by a thread of its own so that it leaves no zombie and the caller never waits.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace sevens::platform
