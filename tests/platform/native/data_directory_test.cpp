/*
 * Checks the order in which a data directory is chosen: an explicit path exactly as given, then
 * the XDG base with "sevens" added, then the home directory with ".local/share/sevens" added, and
 * the relative "sevens-data" when nothing is set.
 */
#include "platform/native/data_directory.h"

#include <gtest/gtest.h>

namespace sevens {
namespace {

TEST(StoreDataDirectory, ExplicitThenXdgThenHome) {
  struct Case {
    // Nullopt, not an empty path, stands for no explicit choice.
    std::optional<std::filesystem::path> explicitDir;
    std::string_view xdg;
    std::string_view home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/srv/run-7", "/xdg", "/home/ana", "/srv/run-7"},
      {"relative/dir", "/xdg", "/home/ana", "relative/dir"},
      {std::nullopt, "/xdg", "/home/ana", "/xdg/sevens"},
      {std::nullopt, "", "/home/ana", "/home/ana/.local/share/sevens"},
      // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
      {std::nullopt, "xdg", "/home/ana", "/home/ana/.local/share/sevens"},
      {std::nullopt, "", "", "sevens-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "xdg '" << c.xdg << "' home '" << c.home << "'");
    EXPECT_EQ(DataDirectory::Resolve(c.explicitDir, c.xdg, c.home), c.expected);
  }
}

}  // namespace
}  // namespace sevens
