// The desktop game's command line: what it takes and what it refuses before a window opens.
#include "platform/desktop/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sevens::platform {
namespace {

TEST(DesktopOptionsTest, FoldersAndFilesAreTakenAsNamed) {
  std::string error;
  const auto options =
      ParseDesktopOptions({"--data-dir", "saves", "--ad-profile", "profile.json"}, error);
  // Stops the test before the dereferences below if parsing failed, and prints the parser's
  // reason.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->dataDir, std::filesystem::path("saves"));
  EXPECT_EQ(options->adProfile, std::filesystem::path("profile.json"));
}

TEST(DesktopOptionsTest, BadValuesAreRefusedWithAReason) {
  // An empty value and a missing one are separate cases: "--data-dir" followed by "" asks for a
  // directory, while "--data-dir" as the last argument asks for a value.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--ad-profile", ""}, "--ad-profile needs a file"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--size", "10x10"}, "bad size '10x10'"},
      {{"--network", "sometimes"}, "--network is online or offline"},
      {{"--after", "-1"}, "bad number '-1' for --after"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDesktopOptions(c.args, error)) << c.error;
    // Position 0 makes this a prefix match: the message may go on after the expected text, but
    // nothing may come before it.
    EXPECT_EQ(error.find(c.error), 0u) << error;
  }
}

}  // namespace
}  // namespace sevens::platform
