#include "platform/native/data_directory.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace sevens {
namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& explicitDir) {
  return Resolve(explicitDir, Env("XDG_DATA_HOME"), Env("HOME"));
}

std::filesystem::path DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& explicitDir, std::string_view xdgDataHome,
    std::string_view home) {
  if (explicitDir) return *explicitDir;
  // The XDG base directory rules say a relative value is invalid and must be ignored.
  const std::filesystem::path xdg(xdgDataHome);
  if (xdg.is_absolute()) return xdg / "sevens";
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "sevens";
  // Seen in stripped-down containers. Saving next to the working directory beats not saving.
  Log::Warning("neither XDG_DATA_HOME nor HOME is set; keeping game data in ./sevens-data");
  return "sevens-data";
}

}  // namespace sevens
