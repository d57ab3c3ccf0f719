// Where the game keeps files that outlive a run, such as the preference store.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sevens {

class DataDirectory {
 public:
  // An explicit directory (the --data-dir option) wins; then $XDG_DATA_HOME/sevens; then
  // $HOME/.local/share/sevens.
  static std::filesystem::path Resolve(
      const std::optional<std::filesystem::path>& explicitDir = std::nullopt);

  // The same rule on given environment values, empty when unset.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& explicitDir,
                                       std::string_view xdgDataHome, std::string_view home);
};

}  // namespace sevens
